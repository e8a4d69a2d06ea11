// The serial devices present on this machine, and which COM slot opens which of them. QtCore (and
// Qt Serial Port on Unix) only, no widgets, so the command-line tool can use it too.
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <functional>

#include "PortTypes.h"

// One present serial device.
struct PresentPort {
    QString path;         // kernel device path, e.g. /dev/ttyUSB0
    QString byIdPath;     // the /dev/serial/by-id link that points to it; empty when there is none
    QString description;  // as the driver reports them; any of the three may be empty
    QString manufacturer;
    QString serialNumber;

    // The path to store for this device: the by-id link when there is one (it survives plugging
    // the adapter into another USB socket), else the kernel path.
    QString StablePath() const { return byIdPath.isEmpty() ? path : byIdPath; }
};

class PresentPorts {
public:
    // Where the devices come from: a list with path, description, manufacturer and serial number
    // (byIdPath is filled in from the by-id folder).
    using Source = std::function<QList<PresentPort>()>;

    // The process-wide source and by-id folder (the system's, unless a test replaced them).
    PresentPorts();
    PresentPorts(Source source, QString byIdFolder);

    // Present devices, sorted by kernel path, each with its by-id link where one exists.
    QList<PresentPort> List() const;
    // The present device that path names (kernel path, by-id link or any other link to it);
    // false when none does.
    bool Find(const QString& path, PresentPort* found) const;

    // The devices the system lists (Unix: Qt Serial Port's USB, ACM and on-board ports; Windows:
    // the ports in the registry's SERIALCOMM map), without by-id links.
    static QList<PresentPort> SystemDevices();
    static QString SystemByIdFolder() { return QStringLiteral("/dev/serial/by-id"); }
    // Test seam: the source and by-id folder that PresentPorts() uses from now on; an empty
    // source restores the system's.
    static void SetDefaults(Source source, const QString& byIdFolder);

    // The device slot COMn (slot = n-1) opens: its "PORT NAMES" entry, or the default when the
    // entry is empty ("COMn" on Windows, /dev/ttyS(n-1) elsewhere). Empty for slot 8 and above.
    static QString SlotDevice(const std::array<QString, kDevicePortCount>& portNames, int slot);
    // The first slot whose device is the one at path (the same file after following links, or
    // the same text when neither exists); -1 when no slot maps to it.
    static int SlotOf(const QString& path, const std::array<QString, kDevicePortCount>& portNames);
    // One line for a device: "by-id link → kernel path — description, manufacturer, S/N serial".
    static QString Describe(const PresentPort& port);

private:
    Source source_;
    QString byIdFolder_;
};
