// counterctl records sheet: a vehicle's acceptance sheet as a PDF without a display. The sheet of
// the newest record of exactly that fleet number (or of --id) carries the vehicle, every device's
// address and settings, each door's check with its accuracy, the vehicle's accuracy and the lines
// to sign; texts of the record are shown as written, never read as markup. A vehicle or id not in
// the database, or a file that cannot be written, leaves no file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "CliProcess.h"
#include "RecordStore.h"

namespace {

VehicleCheck Check(const char* door, int address, int in, int handIn, int out, int handOut,
                   double accuracy) {
    VehicleCheck c;
    c.door = QString::fromUtf8(door);
    c.address = address;
    c.sensorIn = in;
    c.manualIn = handIn;
    c.sensorOut = out;
    c.manualOut = handOut;
    c.accuracyPercent = accuracy;
    c.durationMs = 754000;
    c.csvName = QStringLiteral("check-20261217-0930-%1.csv").arg(address, 2, 16, QLatin1Char('0'));
    return c;
}

// Three doors: in 20 of 21 and out 18 of 18, 30 of 30 and 25 of 27, 10 of 12 and 9 of 9; the
// vehicle: 5 passengers wrong of 117, 95.7 %.
VehicleRecord Bus(const char* fleet, const char* utc, const char* note) {
    VehicleRecord v;
    v.fleetNumber = QString::fromUtf8(fleet);
    v.recordedUtc = QString::fromUtf8(utc);
    v.technician = QStringLiteral("Иванов И. И.");
    v.note = QString::fromUtf8(note);
    const int addresses[] = {0x1A, 0x2B, 0x3C};
    for (int i = 0; i < 3; ++i) {
        VehicleDevice d;
        d.position = QStringLiteral("Дверь %1").arg(i + 1);
        d.address = addresses[i];
        d.description = i == 1 ? QStringLiteral("<b>Датчик</b> & <i>ПП</i>")
                               : QStringLiteral("Датчик пассажиропотока");
        d.baud = 19200;
        d.debounce = 12 + i;
        d.mode = i == 2 ? QStringLiteral("always") : QStringLiteral("door");
        d.sensitivity = 140 + i;
        if (i == 0) {
            d.profileName = QStringLiteral("Depot 3");
            d.profileHash =
                QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
        }
        v.devices.push_back(d);
    }
    v.checks.push_back(Check("Дверь 1", 0x1A, 20, 21, 18, 18, 97.44));
    v.checks.push_back(Check("Дверь 2", 0x2B, 30, 30, 25, 27, 96.49));
    v.checks.push_back(Check("Дверь 3", 0x3C, 10, 12, 9, 9, 90.48));
    return v;
}

class RecordsSheet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // No display at all: counterctl draws on its own "offscreen" platform.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        std::ofstream(Path("config.ini")) << "[MAIN PARAMETERS]\nComPort=0\n";
        db_ = Path("r.sqlite");
        RecordStore store;
        ASSERT_TRUE(store.Open(QString::fromStdString(db_))) << store.Error().toStdString();
        for (VehicleRecord v : {Bus("A-417", "2026-12-10T08:00:00Z", "первый визит"),
                                Bus("A-417", "2026-12-17T09:30:00Z", "depot 3, after repair"),
                                Bus("A-4170", "2026-12-18T07:00:00Z", "another bus")}) {
            ASSERT_TRUE(store.Add(v)) << store.Error().toStdString();
            ids_.push_back(v.id.toStdString());
        }
    }
    std::string Path(const char* name) const {
        return dir_.filePath(QString::fromUtf8(name)).toStdString();
    }
    CliRun Counterctl(std::vector<std::string> args) const {
        std::vector<std::string> command = {
            COUNTERCTL_PATH, "--config", Path("config.ini"), "--lang", "ru", "--db", db_};
        command.insert(command.end(), args.begin(), args.end());
        return RunCli(command, 60000);
    }
    // The PDF's text, words separated by single spaces.
    static std::string PdfText(const std::string& pdf) {
        const CliRun run = RunCli({PDFTOTEXT_PATH, pdf, "-"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return std::regex_replace(run.out, std::regex("\\s+"), " ");
    }

    QTemporaryDir dir_;
    std::string db_;
    std::vector<std::string> ids_;
};

TEST_F(RecordsSheet, NewestRecordOfTheFleetNumber) {
    const std::string pdf = Path("akt.pdf");
    const CliRun run = Counterctl({"records", "sheet", "--vehicle", "A-417", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(ids_[1]), std::string::npos) << run.err;
    const std::string text = PdfText(pdf);
    for (const char* expected : {"Акт приёмки",
                                 "Бортовой номер A-417",
                                 "17.12.2026 09:30:00",
                                 "depot 3, after repair",
                                 "Иванов И. И.",
                                 "1A",
                                 "2B",
                                 "3C",
                                 "Дверь 1",
                                 "Дверь 2",
                                 "Дверь 3",
                                 "19200",
                                 "<b>Датчик</b> & <i>ПП</i>",
                                 "по открытой двери",
                                 "всегда",
                                 "Depot 3 (9f86d081884c)",
                                 "20 / 21",
                                 "18 / 18",
                                 "25 / 27",
                                 "10 / 12",
                                 "97.4 %",
                                 "96.5 %",
                                 "90.5 %",
                                 "0:12:34",
                                 "check-20261217-0930-1a.csv",
                                 "Точность по транспортному средству",
                                 "оба направления): 95.7 %",
                                 "Подписи",
                                 "Техник",
                                 "Представитель перевозчика",
                                 "Дата",
                                 "____________"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    for (const char* absent : {"первый визит", "another bus", "A-4170"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    // The first page as a picture, to be looked at.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    const CliRun picture = RunCli({PDFTOPPM_PATH, "-png", "-r", "60", "-f", "1", "-l", "1",
                                   "-singlefile", pdf, SCREENSHOT_DIR "/acceptance_sheet"});
    EXPECT_EQ(picture.exitCode, 0) << picture.err;
}

TEST_F(RecordsSheet, RecordById) {
    const std::string pdf = Path("first.pdf");
    const CliRun run = Counterctl({"records", "sheet", "--id", ids_[0], "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("первый визит"), std::string::npos) << text;
    EXPECT_NE(text.find("10.12.2026 08:00:00"), std::string::npos) << text;
    EXPECT_EQ(text.find("after repair"), std::string::npos);
}

// A machine with no font at all (fontconfig given no font folders): the sheet would have no
// words, so none is written and the reason is said.
TEST_F(RecordsSheet, NoFontWritesNoSheet) {
    std::ofstream(Path("fonts.conf"))
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        << "<fontconfig><cachedir>" << Path("fontcache") << "</cachedir></fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", Path("fonts.conf").c_str(), 1);
    const std::string pdf = Path("akt.pdf");
    const CliRun run = Counterctl({"records", "sheet", "--vehicle", "A-417", "--pdf", pdf});
    ::unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(run.exitCode, 10) << run.err;
    EXPECT_EQ(run.err, "counterctl: " + pdf + " не записан: не найден ни один шрифт\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

struct SheetRefused {
    const char* name;
    std::vector<std::string> args;  // after "records sheet"; {} in a value: the PDF's path
    const char* pdf;                // the file asked for, under the test's folder
    int exitCode;
    const char* err;
};

class RecordsSheetRefused : public RecordsSheet,
                            public ::testing::WithParamInterface<SheetRefused> {};

// Nothing is written, and the reason is said.
TEST_P(RecordsSheetRefused, WritesNoFile) {
    const SheetRefused& c = GetParam();
    const std::string pdf = Path(c.pdf);
    std::vector<std::string> args = {"records", "sheet"};
    for (const std::string& a : c.args) {
        args.push_back(a.empty() ? pdf : a);
    }
    const CliRun run = Counterctl(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex(c.err))) << run.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    // No temporary file left beside it.
    const QStringList left = QDir(dir_.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, RecordsSheetRefused,
    ::testing::Values(
        // "A-41" is part of both fleet numbers, but the sheet wants the number exactly.
        SheetRefused{"fleet_number_not_there",
                     {"--vehicle", "A-41", "--pdf", ""},
                     "a.pdf",
                     11,
                     "^counterctl: нет записи о машине A-41 в .*r\\.sqlite\n$"},
        SheetRefused{"id_not_there",
                     {"--id", "00000000-0000-0000-0000-000000000000", "--pdf", ""},
                     "a.pdf",
                     11,
                     "^counterctl: нет записи 00000000-0000-0000-0000-000000000000 в "},
        SheetRefused{"folder_missing",
                     {"--vehicle", "A-417", "--pdf", ""},
                     "no/such/a.pdf",
                     10,
                     "^counterctl: .*no/such/a\\.pdf"},
        SheetRefused{"no_file_named", {"--vehicle", "A-417"}, "a.pdf", 1, "--pdf FILE"},
        SheetRefused{"vehicle_and_id",
                     {"--vehicle", "A-417", "--id", "x", "--pdf", ""},
                     "a.pdf",
                     1,
                     "--vehicle N .*--id"}),
    [](const ::testing::TestParamInfo<SheetRefused>& info) {
        return std::string(info.param.name);
    });

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
