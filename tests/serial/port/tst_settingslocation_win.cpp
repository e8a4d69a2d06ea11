// Where config.ini goes on Windows: beside the program when a file can be made in its folder,
// else %APPDATA%\configutil. A folder whose ACL denies the user new files counts as not writable
// even though it has no read-only attribute (as an installation under Program Files).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h.
#include <aclapi.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "SettingsLocation.h"

namespace {

QString ConfigBeside(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("config.ini"));
}

QString ConfigPerUser() {
    return QDir(UserSettingsFolder()).filePath(QStringLiteral("config.ini"));
}

// Whether a new file can be made in the folder (the test's own check, by the C runtime).
bool CanCreateFileIn(const QString& dir) {
    QFile file(QDir(dir).filePath(QStringLiteral("own-check.txt")));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.close();
    file.remove();
    return true;
}

// Adds an entry to the folder's ACL that denies the current user new files and folders in it.
QString DenyNewFilesTo(const QString& dir) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return QStringLiteral("OpenProcessToken: %1").arg(::GetLastError());
    }
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const BOOL gotUser = ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
    ::CloseHandle(token);
    if (!gotUser) {
        return QStringLiteral("GetTokenInformation: %1").arg(::GetLastError());
    }
    PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;

    std::wstring path = QDir::toNativeSeparators(dir).toStdWString();
    PACL oldAcl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    DWORD rc = ::GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                       nullptr, nullptr, &oldAcl, nullptr, &descriptor);
    if (rc != ERROR_SUCCESS) {
        return QStringLiteral("GetNamedSecurityInfoW: %1").arg(rc);
    }
    EXPLICIT_ACCESS_W deny = {};
    deny.grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    deny.Trustee.TrusteeType = TRUSTEE_IS_USER;
    deny.Trustee.ptstrName = static_cast<LPWSTR>(user);
    PACL newAcl = nullptr;
    rc = ::SetEntriesInAclW(1, &deny, oldAcl, &newAcl);
    if (rc == ERROR_SUCCESS) {
        rc = ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                     nullptr, nullptr, newAcl, nullptr);
    }
    ::LocalFree(newAcl);
    ::LocalFree(descriptor);
    return rc == ERROR_SUCCESS ? QString() : QStringLiteral("setting the ACL: %1").arg(rc);
}

}  // namespace

class TestSettingsLocationWin : public QObject {
    Q_OBJECT

private slots:
    void writableFolderKeepsSettingsBeside();
    void noFolderMeansPerUser_data();
    void noFolderMeansPerUser();
    void folderDeniedByAclMeansPerUser();
    void perUserFolderIsRoamingAppData();
};

void TestSettingsLocationWin::writableFolderKeepsSettingsBeside() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(SettingsPathFor(dir.path()), ConfigBeside(dir.path()));
    // The probe is gone again: nothing, hidden or not, is left in the folder.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             0);
    // Asked again (a second program starting), the answer is the same.
    QCOMPARE(SettingsPathFor(dir.path()), ConfigBeside(dir.path()));
}

void TestSettingsLocationWin::noFolderMeansPerUser_data() {
    QTest::addColumn<bool>("fileInstead");  // a file of that name instead of nothing
    QTest::newRow("missing folder") << false;
    QTest::newRow("a file, not a folder") << true;
}

void TestSettingsLocationWin::noFolderMeansPerUser() {
    QFETCH(bool, fileInstead);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exeDir = dir.filePath(QStringLiteral("Программа"));
    if (fileInstead) {
        QFile file(exeDir);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(SettingsPathFor(exeDir), ConfigPerUser());
}

void TestSettingsLocationWin::folderDeniedByAclMeansPerUser() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exeDir = dir.filePath(QStringLiteral("Program Files"));
    QVERIFY(QDir().mkpath(exeDir));
    const QString denyError = DenyNewFilesTo(exeDir);
    QVERIFY2(denyError.isEmpty(), qPrintable(denyError));
    if (CanCreateFileIn(exeDir)) {
        QSKIP(
            "the folder's ACL denies new files but a file was made all the same: this system "
            "(Wine keeps the ACL but checks only the Unix permissions) does not enforce it");
    }
    // No read-only attribute on the folder: only the ACL forbids.
    const DWORD attributes =
        ::GetFileAttributesW(QDir::toNativeSeparators(exeDir).toStdWString().c_str());
    QVERIFY(attributes != INVALID_FILE_ATTRIBUTES);
    QVERIFY((attributes & FILE_ATTRIBUTE_READONLY) == 0);
    QCOMPARE(SettingsPathFor(exeDir), ConfigPerUser());
}

void TestSettingsLocationWin::perUserFolderIsRoamingAppData() {
    // %APPDATA% is the roaming folder (C:\Users\<user>\AppData\Roaming), not %LOCALAPPDATA%.
    const QString appData = QDir::fromNativeSeparators(qEnvironmentVariable("APPDATA"));
    QVERIFY(!appData.isEmpty());
    QCOMPARE(UserSettingsFolder().toLower(), (appData + QStringLiteral("/configutil")).toLower());
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    QVERIFY(!local.isEmpty());
    QVERIFY(!UserSettingsFolder().startsWith(local, Qt::CaseInsensitive));
    QVERIFY(QDir::isAbsolutePath(ConfigPerUser()));
    QVERIFY(ConfigPerUser().endsWith(QStringLiteral("/configutil/config.ini")));
}

QTEST_GUILESS_MAIN(TestSettingsLocationWin)
#include "tst_settingslocation_win.moc"
