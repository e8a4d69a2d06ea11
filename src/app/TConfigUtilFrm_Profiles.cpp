// Device profiles from the main window: "Сохранить профиль…" and "Применить профиль…", and the
// profile file remembered in config.ini (section "PROFILES", written in place at the end).
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <utility>

#include "ErrorDisplay.h"
#include "FileDialogs.h"
#include "IniFile.h"
#include "IniText.h"
#include "ProfileFile.h"
#include "ProfileRunner.h"
#include "Requests.h"
#include "TConfigUtilFrm.h"
#include "TProfileFrm.h"
#include "ValueText.h"

namespace {

const char* const kProfilesSection = "PROFILES";

TIniFile OpenIni(const QString& path) {
    return TIniFile(QFileInfo(path).filesystemFilePath());
}

}  // namespace

// Both the save runner and the apply window get their access to the line from here. The answer
// time is copied when the link is made, so a later change of the TimerAnswer interval does not
// reach a link already handed out.
ProfileLink TConfigUtilFrm::ProfileLineLink() {
    ProfileLink link;
    link.line = line_;
    link.answerMs = TimerAnswer->interval();
    link.pollEnd = [this] { PollEnd(); };
    link.writing = [this](ProfileRunner* runner) { SetProfileWrite(runner); };
    link.errors = this;
    return link;
}

void TConfigUtilFrm::SaveProfileItemClick() {
    // Comes before the address conversion, so it has taken effect even when the address is refused
    // and no dialog opens.
    PollEnd();
    // The address field converts as for every request button (an error box when it does not).
    const std::uint8_t address = AddressByte(Addr_Edit->text().toStdString());
    const QString suggested = profileFile_.isEmpty()
                                  ? QDir(profileFolder_).filePath(QStringLiteral("profile.json"))
                                  : profileFile_;
    const QString path = FileDialogs::SaveFileName(this, tr("Сохранить профиль"), suggested,
                                                   tr("Профили устройств (*.json)"));
    if (!path.isEmpty()) {
        SaveProfileAs(path, address);
    }
}

// True means that saving was started, not that the file exists: the outcome arrives later, in the
// Finished handler of SaveProfileTo. False means the user cancelled the dialog.
bool TConfigUtilFrm::SaveProfileAs(const QString& path, std::uint8_t address) {
    // The file name without its last suffix is handed to the dialog: "door.v2.json" gives
    // "door.v2".
    TProfileInfoDlg dialog(path, QFileInfo(path).completeBaseName(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    SaveProfileTo(path, address, dialog.Name(), dialog.Note());
    return true;
}

void TConfigUtilFrm::SaveProfileTo(const QString& path, std::uint8_t address, const QString& name,
                                   const QString& note) {
    auto* runner = new ProfileRunner(ProfileLineLink(), this);
    // Connected before Start so that the end of the run cannot be missed. Path, address, name and
    // note are captured by value because this function may have returned by the time the handler
    // runs.
    connect(runner, &ProfileRunner::Finished, this, [this, runner, path, address, name, note] {
        // Deferred, since the runner is still emitting this signal and its outcome and profile are
        // read below.
        runner->deleteLater();
        const QString caption = tr("Сохранение профиля");
        // Start is given one address, so the first outcome is the one for this device.
        const ProfileOutcome& outcome = runner->Outcomes().front();
        if (outcome.status != ProfileStatus::Done) {
            MessageBoxes::Show(
                this, QMessageBox::Critical, caption,
                outcome.status == ProfileStatus::Unusable
                    ? tr("Профиль не сохранён: режим счёта устройства %1 не известен программе.")
                          .arg(QString::fromStdString(AddressText(address)))
                    : tr("Профиль не сохранён: устройство %1 не ответило.")
                          .arg(QString::fromStdString(AddressText(address))));
            return;
        }
        DeviceProfile profile = runner->SavedProfile();
        // The main window's label keeps the description's blanks and control characters; the file
        // gets it without trailing blanks and with control characters escaped.
        profile.originDescription = DescriptionText(
            outcome.description, DescriptionTrim::TrailingBlanks, DescriptionControls::Escaped);
        profile.originAddress = AddressText(address);
        profile.originDate = UtcNow(UtcPrecision::Seconds);
        // An empty name or note leaves what SavedProfile put into that field.
        if (!name.isEmpty()) {
            profile.name = name.toStdString();
        }
        if (!note.isEmpty()) {
            profile.note = note.toStdString();
        }
        OsError why;
        if (!WriteProfileFile(QFileInfo(path).filesystemFilePath(), profile, &why)) {
            MessageBoxes::Show(
                this, QMessageBox::Critical, caption,
                tr("Не удалось записать файл %1: %2.")
                    .arg(QDir::toNativeSeparators(path), QString::fromStdString(why.Reason())));
            return;
        }
        // Reached only after a successful write, so a path that could not be written is not
        // offered next time.
        rememberProfileFile(path);
        MessageBoxes::Show(
            this, QMessageBox::Information, caption,
            tr("Профиль устройства %1 сохранён в файл %2.")
                .arg(QString::fromStdString(AddressText(address)), QDir::toNativeSeparators(path)));
    });
    runner->Start(ProfileTask::Save, {address}, ProfileSettings(), false);
}

void TConfigUtilFrm::ApplyProfileItemClick() {
    PollEnd();
    ApplyProfile({AddressByte(Addr_Edit->text().toStdString())});
}

// Without a window in "over" the main window is the parent of the dialogs. A cancelled file choice
// ends here with nothing changed.
void TConfigUtilFrm::ApplyProfile(const std::vector<std::uint8_t>& addresses,
                                  const std::vector<std::uint8_t>& collisions, QWidget* over) {
    const QString path =
        FileDialogs::OpenFileName(over != nullptr ? over : this, tr("Применить профиль"),
                                  profileFile_.isEmpty() ? profileFolder_ : profileFile_,
                                  tr("Профили устройств (*.json);;Все файлы (*)"));
    if (!path.isEmpty()) {
        ApplyProfileFrom(path, addresses, collisions, over);
    }
}

// Returns null when the file cannot be read or does not suit the selection. Otherwise the run is
// still going on when this returns, and the window deletes itself on closing, so a caller must not
// keep the plain pointer past that.
TProfileFrm* TConfigUtilFrm::ApplyProfileFrom(const QString& path,
                                              const std::vector<std::uint8_t>& addresses,
                                              const std::vector<std::uint8_t>& collisions,
                                              QWidget* over) {
    const QString caption = tr("Применение профиля");
    const ProfileRead read = ReadProfileFile(QFileInfo(path).filesystemFilePath());
    if (!read.profile) {
        MessageBoxes::Show(
            this, QMessageBox::Critical, caption,
            tr("Профиль не применён: файл %1 не прочитан.\n%2")
                .arg(QDir::toNativeSeparators(path), TProfileFrm::ErrorText(read.error)));
        return nullptr;
    }
    // Remembered as soon as the file reads, so a profile refused just below is still suggested
    // next time.
    rememberProfileFile(path);
    // Giving one address to several devices would make them answer together. A profile that sets
    // address 5 is refused for three selected devices but accepted for one.
    if (read.profile->settings.address && addresses.size() > 1) {
        MessageBoxes::Show(
            this, QMessageBox::Critical, caption,
            tr("Профиль задаёт адрес устройства (%1) и применяется только к одному "
               "устройству.")
                .arg(QString::fromStdString(AddressText(*read.profile->settings.address))));
        return nullptr;
    }
    // Window-modal over the window that asked: while it runs, that window (the bus window, which
    // borrows the line for its own requests) and this one take no input.
    auto* frm = new TProfileFrm(ProfileLineLink(), path, *read.profile, addresses,
                                over != nullptr ? over : this);
    // Set before Start, so the run knows from its beginning which addresses to leave out.
    frm->SkipCollisions(collisions);
    if (addresses.size() > 1) {
        // The window's fields show whichever device answered last: none of them in particular.
        connect(frm, &TProfileFrm::StageChanged, this, [this](TProfileFrm::Stage stage) {
            if (stage == TProfileFrm::Stage::Done) {
                markValuesStale();
            }
        });
    }
    frm->setAttribute(Qt::WA_DeleteOnClose);
    frm->open();
    frm->Start();
    return frm;
}

void TConfigUtilFrm::SetProfileWrite(ProfileRunner* runner) {
    profileWrite_ = runner;
}

// False means there is no write to wait for: "end" is not called and the caller goes on with its
// own ending. True means the ending is left to the handlers connected here, or to those of an
// earlier call.
bool TConfigUtilFrm::FinishProfileWriteThen(const std::function<void()>& end) {
    if (profileWrite_ == nullptr || !profileWrite_->Running()) {
        return false;
    }
    if (profileWriteEnding_) {
        return true;  // a second signal: the first one's ending is under way
    }
    // Finished and destroyed can both arrive for one runner. Whichever comes first clears this
    // flag and calls "end", and the other then finds it cleared, so the ending runs once.
    profileWriteEnding_ = true;
    ProfileRunner* runner = profileWrite_;
    connect(runner, &ProfileRunner::Finished, this, [this, runner, end] {
        if (!profileWriteEnding_) {
            return;
        }
        // Cleared before "end" is called, because that call may itself destroy the runner and so
        // trigger the other handler.
        profileWriteEnding_ = false;
        for (const QString& line : runner->WriteReport()) {
            std::fprintf(stderr, "configutil: %s\n", line.toLocal8Bit().constData());
        }
        std::fflush(stderr);
        end();
    });
    // The apply window gone without finishing (it cancels when closed): end all the same.
    connect(runner, &QObject::destroyed, this, [this, end] {
        // The runner is already being destroyed here, so it is not asked for a write report.
        if (std::exchange(profileWriteEnding_, false)) {
            end();
        }
    });
    // Last, so that both handlers are in place even if the runner finishes within this call.
    runner->FinishDeviceThenStop();
    return true;
}

// The path is made absolute so that it still holds from another working directory:
// "/data/p/door.json" also sets the folder to "/data/p". Choosing the same file again leaves the
// changed flag alone, and config.ini is then not rewritten for it.
void TConfigUtilFrm::rememberProfileFile(const QString& path) {
    const QString file = QFileInfo(path).absoluteFilePath();
    if (file != profileFile_) {
        profileFile_ = file;
        profileFolder_ = QFileInfo(file).absolutePath();
        profileFileChanged_ = true;
    }
}

void TConfigUtilFrm::readProfileSettings() {
    const TIniFile ini = OpenIni(ConfigFilePath());
    // A missing key reads as an empty string, which the dialogs take as no remembered file.
    // decodeName undoes the encodeName used when saving.
    profileFile_ = QFile::decodeName(
        QByteArray::fromStdString(ini.ReadString(kProfilesSection, "File", std::string())));
    profileFolder_ = QFile::decodeName(
        QByteArray::fromStdString(ini.ReadString(kProfilesSection, "Folder", std::string())));
}

// Written only when a profile was saved or applied in this run; a path that would not read back
// as itself (a line break, blanks at its ends) is remembered for this run only.
void TConfigUtilFrm::saveProfileSettings() {
    if (!profileFileChanged_) {
        return;
    }
    const std::string file = QFile::encodeName(profileFile_).toStdString();
    const std::string folder = QFile::encodeName(profileFolder_).toStdString();
    // Blanks inside a path are accepted, those at its ends are not. "/tmp/a.json" with one
    // trailing blank has 12 characters; its last non-blank is at index 10, not 11, so it is
    // refused.
    const auto usable = [](const std::string& value) {
        return IniNamesUsable(kProfilesSection, "File", value) && value.find_first_of(" \t") != 0 &&
               value.find_last_not_of(" \t") == value.size() - 1;
    };
    // Both values are checked before either is written, so the file and folder in config.ini stay
    // a matching pair.
    if (!usable(file) || !usable(folder)) {
        return;
    }
    TIniFile ini = OpenIni(ConfigFilePath());
    ini.WriteString(kProfilesSection, "File", file);
    ini.WriteString(kProfilesSection, "Folder", folder);
    // Cleared only after both writes; if one throws, the next call tries again.
    profileFileChanged_ = false;
}
