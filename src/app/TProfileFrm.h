// The window "Применение профиля": applies a profile to one device or to several devices of a
// bus. It first reads every device and shows, per device, each setting that will change (in the
// device -> in the profile) or that the device already matches; "Записать" then writes only what
// differs, reads it back and shows per device and setting what took. Device texts are plain text.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "DeviceProfile.h"
#include "ProfileRunner.h"
#include "ProfileSession.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// Asked before a profile is saved: its name and a note (both may stay empty, then the profile has
// none). "Сохранить" accepts, "Отмена" and Escape save nothing.
class TProfileInfoDlg : public QDialog {
    Q_OBJECT

public:
    TProfileInfoDlg(const QString& path, const QString& name, QWidget* parent = nullptr);
    QString Name() const;
    QString Note() const;

    QLineEdit* NameEdit = nullptr;
    QPlainTextEdit* NoteEdit = nullptr;
    QPushButton* SaveButton = nullptr;
};

class TProfileFrm : public QDialog {
    Q_OBJECT

public:
    enum class Stage { Reading, Preview, Writing, Done };

    // path: the profile's file (shown); addresses: the devices, in order.
    TProfileFrm(ProfileLink link, const QString& path, const DeviceProfile& profile,
                const std::vector<std::uint8_t>& addresses, QWidget* parent = nullptr);

    // Why a profile file was not read, in the window's words.
    static QString ErrorText(const ProfileError& error);

    // Addresses where several devices answer at once: never written, each named in the table with
    // why. Set before Start.
    void SkipCollisions(const std::vector<std::uint8_t>& addresses) { collisions_ = addresses; }
    // Reads the devices for the preview.
    void Start();
    // Writes what differs and reads it back ("Записать").
    void Write();
    Stage CurrentStage() const { return stage_; }
    // The outcome of each device as shown: the apply's for the devices written, else the
    // preview's reading.
    const std::vector<ProfileOutcome>& Outcomes() const { return shown_; }

    QLabel* ProfileLabel = nullptr;
    QTableWidget* Table = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton* WriteButton = nullptr;
    QPushButton* CloseButton = nullptr;

signals:
    void StageChanged(TProfileFrm::Stage stage);

protected:
    void reject() override;

private:
    void build(const QString& path);
    void fill();
    void finished();
    void setStage(Stage stage);
    QString settingText(ProfileField field, int value) const;
    QString resultText(const ProfileOutcome& outcome, const ProfileChange* change) const;
    QString failureText(const ProfileOutcome& outcome) const;
    QString skippedText() const;

    DeviceProfile profile_;
    std::vector<std::uint8_t> addresses_;
    std::vector<std::uint8_t> collisions_;
    ProfileRunner* runner_ = nullptr;
    Stage stage_ = Stage::Reading;
    std::vector<ProfileOutcome> shown_;
    std::vector<std::size_t> writing_;  // Writing: the index in shown_ of each device written
};
