/*
 * Lists the serial devices of the machine and matches paths against them. List takes the devices
 * from source_, attaches by-id links by comparing the files both finally point to, and sorts the
 * result; Find searches that list afresh on each call. Find and SlotOf accept either equal text or
 * the same canonical file, so a link and its kernel path count as one device.
 */
#include "PresentPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "TComPort.h"

namespace {

struct Defaults {
    // Empty means the system's own list; the constructor puts SystemDevices in its place.
    PresentPorts::Source source;
    QString byIdFolder = PresentPorts::SystemByIdFolder();
};

Defaults& ProcessDefaults() {
    static Defaults defaults;
    return defaults;
}

// The file a path finally names; empty when it does not exist (a dangling link included).
QString Canonical(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

}  // namespace

// Copies the defaults at construction, so a later SetDefaults does not reach existing objects.
PresentPorts::PresentPorts()
    : PresentPorts(ProcessDefaults().source, ProcessDefaults().byIdFolder) {}

PresentPorts::PresentPorts(Source source, QString byIdFolder)
    : source_(source ? std::move(source) : Source(&PresentPorts::SystemDevices)),
      byIdFolder_(std::move(byIdFolder)) {}

void PresentPorts::SetDefaults(Source source, const QString& byIdFolder) {
    ProcessDefaults().source = std::move(source);
    // With an empty source the folder passed in is ignored and both defaults return to the
    // system's.
    ProcessDefaults().byIdFolder = ProcessDefaults().source ? byIdFolder : SystemByIdFolder();
}

QList<PresentPort> PresentPorts::List() const {
    QList<PresentPort> ports = source_();
    // The by-id links, by the device each points to (a dangling link points to none).
    QList<QPair<QString, QString>> links;
    if (!byIdFolder_.isEmpty()) {
        const QDir folder(byIdFolder_);
        // QDir::System is needed because the links lead to character devices, which are not
        // regular files. Sorting by name settles which link is used when several point to one
        // device.
        const QStringList names =
            folder.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names) {
            const QString link = folder.filePath(name);
            const QString target = Canonical(link);
            if (QFileInfo(link).isSymLink() && !target.isEmpty()) {
                links.append({target, link});
            }
        }
    }
    for (PresentPort& port : ports) {
        const QString device = Canonical(port.path);
        for (const auto& [target, link] : links) {
            // The first link in name order wins. Without the empty test, a path that is no file
            // could be compared as if it had a target.
            if (!device.isEmpty() && target == device) {
                port.byIdPath = link;
                break;
            }
        }
    }
    // Plain text order, so /dev/ttyUSB10 comes before /dev/ttyUSB2.
    std::sort(ports.begin(), ports.end(),
              [](const PresentPort& a, const PresentPort& b) { return a.path < b.path; });
    return ports;
}

bool PresentPorts::Find(const QString& path, PresentPort* found) const {
    const QString wanted = Canonical(path);
    for (const PresentPort& port : List()) {
        // Comparing the text first also finds names that are not files, such as COM3. On a miss,
        // found is left untouched.
        const bool same = port.path == path ||
                          (!port.byIdPath.isEmpty() && port.byIdPath == path) ||
                          (!wanted.isEmpty() && Canonical(port.path) == wanted);
        if (same) {
            if (found != nullptr) {
                *found = port;
            }
            return true;
        }
    }
    return false;
}

QString PresentPorts::SlotDevice(const std::array<QString, kDevicePortCount>& portNames, int slot) {
    // Checked before the array is indexed; SlotOf relies on the same mapping for its search.
    if (slot < 0 || slot >= kDevicePortCount) {
        return QString();
    }
    if (!portNames[static_cast<size_t>(slot)].isEmpty()) {
        return portNames[static_cast<size_t>(slot)];
    }
    return TComPort::DefaultDeviceName(static_cast<TPortType>(slot));
}

int PresentPorts::SlotOf(const QString& path,
                         const std::array<QString, kDevicePortCount>& portNames) {
    if (path.isEmpty()) {
        return -1;
    }
    const QString wanted = Canonical(path);
    for (int slot = 0; slot < kDevicePortCount; ++slot) {
        const QString device = SlotDevice(portNames, slot);
        const QString canonical = Canonical(device);
        // Two missing files both have an empty canonical path, so without the test on wanted they
        // would pass for the same device. If several slots name one device, the lowest is
        // returned.
        if (device == path || (!wanted.isEmpty() && canonical == wanted)) {
            return slot;
        }
    }
    return -1;
}

QString PresentPorts::Describe(const PresentPort& port) {
    QString text = port.byIdPath.isEmpty()
                       ? port.path
                       : QStringLiteral("%1 → %2").arg(port.byIdPath, port.path);
    QStringList details;
    // Empty parts are left out, so a device with just a path is shown as that path, with no dash
    // or stray commas.
    for (const QString& part : {port.description, port.manufacturer}) {
        if (!part.isEmpty()) {
            details.append(part);
        }
    }
    if (!port.serialNumber.isEmpty()) {
        details.append(QStringLiteral("S/N ") + port.serialNumber);
    }
    if (!details.isEmpty()) {
        text += QStringLiteral(" — ") + details.join(QStringLiteral(", "));
    }
    return text;
}
