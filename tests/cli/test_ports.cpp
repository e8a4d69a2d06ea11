// counterctl ports over a stand-in device list: files standing in for device nodes, a link
// standing in for the by-id name, and config.ini slots naming them by link and by path.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>

#include "ParamName.h"
#include "PortsCommand.h"
#include "PresentPorts.h"

namespace {

// Runs ListPorts on a made-up device list and compares its whole output, once as text and once as
// JSON. SetUp builds a temporary folder of empty files and one link, writes a config file that
// gives the link a slot, and hands PresentPorts a callback describing those files. The test body
// then captures what is printed and fills the real folder into the expected text before comparing.
// The PresentPorts defaults outlive a single test, so TearDown resets them.
struct PortsCase {
    const char* name;
    bool json;
    std::string expected;  // "{dir}" stands for the temporary folder
};
void PrintTo(const PortsCase& c, std::ostream* os) {
    *os << c.name;
}

class PortsList : public ::testing::TestWithParam<PortsCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        const QDir d(dir_.path());
        ASSERT_TRUE(d.mkpath("dev") && d.mkpath("by-id"));
        for (const char* node : {"dev/ttyUSB0", "dev/ttyACM0"}) {
            std::ofstream(d.filePath(node).toStdString()) << "";
        }
        // Only ttyUSB0 gets a link, so the list holds one device with a by-id name and one
        // without.
        ASSERT_TRUE(QFile::link(d.filePath("dev/ttyUSB0"),
                                d.filePath("by-id/usb-FTDI_FT232R_A1B2-if00-port0")));
        config_ = d.filePath("config.ini").toStdString();
        // The slot names the link, yet COM2 is expected beside the path dev/ttyUSB0, so the match
        // has to go through the link to its target.
        std::ofstream(config_) << "[PORT NAMES]\nCOM2=" << dir()
                               << "/by-id/usb-FTDI_FT232R_A1B2-if00-port0\n";
        const QString root = dir_.path();
        // The callback runs after SetUp has returned, so it captures root by value; a reference
        // would dangle.
        PresentPorts::SetDefaults(
            [root] {
                PresentPort usb;
                usb.path = root + "/dev/ttyUSB0";
                usb.description = "FT232R USB UART";
                usb.manufacturer = "FTDI";
                usb.serialNumber = "A1B2";
                // Only the path is set here: the missing fields are expected as "-" in text and as
                // empty strings in JSON.
                PresentPort acm;
                acm.path = root + "/dev/ttyACM0";
                // ttyUSB0 is returned first but expected last, so the output can't simply follow
                // this order.
                return QList<PresentPort>{usb, acm};
            },
            d.filePath("by-id"));
    }
    void TearDown() override { PresentPorts::SetDefaults(nullptr, QString()); }

    std::string dir() const { return dir_.path().toStdString(); }

    QTemporaryDir dir_;
    std::string config_;
};

TEST_P(PortsList, ShowsEachDeviceWithItsSlot) {
    CliOptions options;
    options.command = Command::Ports;
    options.config = config_;
    options.json = GetParam().json;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&buffer, &size);
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(ListPorts(options, out, err), 0);
    // open_memstream sets buffer and size reliably only after a flush or close, so this must come
    // before printed is built. The buffer then belongs to the caller, hence the free.
    std::fclose(out);
    std::fclose(err);
    const std::string printed(buffer, size);
    std::free(buffer);
    std::string expected = GetParam().expected;
    // Each pass replaces the first "{dir}" left, 5 characters long; both cases hold three, so the
    // loop ends after three replacements.
    for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;) {
        expected.replace(at, 5, dir());
    }
    EXPECT_EQ(printed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PortsList,
    ::testing::Values(PortsCase{"human", false,
                                "path:          {dir}/dev/ttyACM0\n"
                                "by-id:         -\n"
                                "description:   -\n"
                                "manufacturer:  -\n"
                                "serial:        -\n"
                                "slot:          -\n"
                                "\n"
                                "path:          {dir}/dev/ttyUSB0\n"
                                "by-id:         {dir}/by-id/usb-FTDI_FT232R_A1B2-if00-port0\n"
                                "description:   FT232R USB UART\n"
                                "manufacturer:  FTDI\n"
                                "serial:        A1B2\n"
                                "slot:          COM2\n"},
                      PortsCase{
                          "json", true,
                          "{\"path\":\"{dir}/dev/ttyACM0\",\"by-id\":\"\",\"description\":\"\","
                          "\"manufacturer\":\"\",\"serial\":\"\",\"slot\":\"\"}\n"
                          "{\"path\":\"{dir}/dev/ttyUSB0\",\"by-id\":\"{dir}/by-id/"
                          "usb-FTDI_FT232R_A1B2-if00-port0\",\"description\":\"FT232R USB UART\","
                          "\"manufacturer\":\"FTDI\",\"serial\":\"A1B2\",\"slot\":\"COM2\"}\n"}),
    RowName());

}  // namespace
