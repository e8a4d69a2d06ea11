// On Windows the per-user folder is the roaming application data (%APPDATA%, which follows the
// user to another machine of the domain; Qt's generic configuration folder would be the local
// one). The folder of the executable is a portable copy when a file can really be made in it:
// the read-only attribute that QFileInfo::isWritable looks at says nothing about a folder's ACL,
// so an installation under Program Files would pass that check.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h.
#include <knownfolders.h>
#include <shlobj.h>

#include <QDir>
#include <QString>
#include <atomic>

#include "SettingsLocationPlatform.h"

QString UserConfigBase() {
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(
            ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    }
    ::CoTaskMemFree(path);
    if (folder.isEmpty()) {  // a profile without its known folders: the variable then
        folder = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    }
    return folder;
}

bool PortableFolder(const QString& exeDir) {
    // A new hidden file, gone when its handle closes; the name is this process's and this call's
    // own, so two programs starting at once never take each other's probe for a full folder.
    static std::atomic<unsigned> calls{0};
    const QString name = QStringLiteral(".configutil-probe-%1-%2-%3.tmp")
                             .arg(::GetCurrentProcessId())
                             .arg(static_cast<qulonglong>(::GetTickCount64()))
                             .arg(calls.fetch_add(1));
    const std::wstring probe = QDir::toNativeSeparators(QDir(exeDir).filePath(name)).toStdWString();
    const HANDLE file = ::CreateFileW(
        probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}
