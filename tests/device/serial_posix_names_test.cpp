// The POSIX backend: how COM names find devices, and what the port list
// says of them.

#include "device/platform/posix/posix_device_identity.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "serial_posix_support.h"
#include "support/fake_device_tree.h"
#include "support/pty_pair.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvale {
namespace {

using testing::FakeDeviceTree;
namespace fs = std::filesystem;

// ---- Port names ---------------------------------------------------------

TEST(PortNames, SerialDevicesCountUsbThenAcmThenUartsNumerically) {
    FakeDeviceTree Devices;
    for (const char* Name : {"ttyS10", "ttyUSB10", "ttyACM1", "ttyUSB2", "ttyS0", "ttyACM0"})
        Devices.Add(Name, std::string(Name).starts_with("ttyS") ? std::optional(4) : std::nullopt);
    Devices.Add("ttyS1", 0); // a placeholder node without a UART
    Devices.Add("ttyS2");    // no sysfs record: cannot tell, so it counts
    for (const char* Other : {"tty0", "ttyUSB", "ttyUSBx1", "ttyS3.bak", "ttyAMA0", "null"})
        Devices.Add(Other);

    EXPECT_EQ(platform::posix::ListSerialDevices(Devices.Tree()),
              (std::vector<std::string>{Devices.Dev("ttyUSB2"), Devices.Dev("ttyUSB10"),
                                        Devices.Dev("ttyACM0"), Devices.Dev("ttyACM1"),
                                        Devices.Dev("ttyS0"), Devices.Dev("ttyS2"),
                                        Devices.Dev("ttyS10")}));
}

struct NameCase {
    const char* Name;
    std::optional<std::string> Expected; // a device name in the fake tree, or a path
};

class ResolvePortPath : public ::testing::TestWithParam<NameCase> {
protected:
    ResolvePortPath() {
        Devices.Add("ttyUSB0");
        Devices.Add("ttyACM3");
        Devices.Add("ttyS0", 4);
        Devices.Add("ttyS1", 4);
    }

    std::optional<std::string> Lookup(const std::string& Name) const {
        const auto Found = Environment.find(Name);
        if (Found == Environment.end())
            return std::nullopt;
        return Found->second;
    }

    FakeDeviceTree Devices;
    std::map<std::string, std::string> Environment{
        {"TONVALE_COM2", "/dev/pts/7"}, {"TONVALE_COM3", ""}, {"TONVALE_COM0", "/dev/ttyX"}};
};

TEST_P(ResolvePortPath, EnvironmentFirstThenTheNthDevice) {
    const auto Path = platform::posix::ResolvePortPath(
        GetParam().Name, [this](const std::string& Name) { return Lookup(Name); }, Devices.Tree());
    std::optional<std::string> Expected = GetParam().Expected;
    if (Expected && !Expected->starts_with("/"))
        Expected = Devices.Dev(*Expected);
    EXPECT_EQ(Path, Expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ResolvePortPath,
                         ::testing::Values(NameCase{"COM1", "ttyUSB0"},    // first device
                                           NameCase{"COM2", "/dev/pts/7"}, // variable set
                                           NameCase{"COM3", std::nullopt}, // variable empty
                                           NameCase{"COM4", "ttyS1"},      // fourth device
                                           NameCase{"COM5", std::nullopt}, // beyond the devices
                                           NameCase{"COM0", std::nullopt}, // no port, set or not
                                           NameCase{"COM255", std::nullopt},
                                           NameCase{"COM03", std::nullopt},
                                           NameCase{"COM", std::nullopt},
                                           NameCase{"LPT1", std::nullopt},
                                           NameCase{"COM1x", std::nullopt}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A /dev or sysfs that cannot be read lists no device; it never throws.
TEST(PortNames, UnreadableTreesListNothingWithoutThrowing) {
    FakeDeviceTree Devices;
    Devices.Add("ttyUSB0");
    const std::string File = Devices.Dev("ttyUSB0");
    for (const platform::posix::DeviceTree& Tree :
         {platform::posix::DeviceTree{"/nonexistent/dev", "/nonexistent/sys"},
          platform::posix::DeviceTree{File, File}}) {
        SCOPED_TRACE(Tree.DevDir);
        std::vector<std::string> Found{"stale"};
        EXPECT_NO_THROW(Found = platform::posix::ListSerialDevices(Tree));
        EXPECT_TRUE(Found.empty());
    }
}

TEST(PortNames, WithoutAVariableNoComZeroExists) {
    FakeDeviceTree Devices;
    Devices.Add("ttyUSB0");
    EXPECT_EQ(platform::posix::ResolvePortPath(
                  "COM0", [](const std::string&) { return std::nullopt; }, Devices.Tree()),
              std::nullopt);
}

TEST(PortNames, UsbDevicesAreDescribedByProductAndSerialNumber) {
    FakeDeviceTree Devices;
    // An FTDI adapter: the tty sits below the interface, below the device.
    Devices.Add("ttyUSB0");
    Devices.AddSysDevice(
        "usb1/1-1", {{"idVendor", "0403"}, {"product", "FT232R USB UART"}, {"serial", "A50285BI"}});
    Devices.LinkTty("ttyUSB0", "usb1/1-1/1-1:1.0/ttyUSB0");
    // A CDC-ACM device without a serial number: the link is the interface.
    Devices.Add("ttyACM0");
    Devices.AddSysDevice("usb1/1-2", {{"idVendor", "2341"}, {"product", " Arduino Uno \r"}});
    Devices.LinkTty("ttyACM0", "usb1/1-2/1-2:1.0");
    // An on-board UART: no USB device above it.
    Devices.Add("ttyS0");
    Devices.LinkTty("ttyS0", "platform/serial8250/tty/ttyS0");
    // A stable name that links to the adapter's node.
    fs::create_symlink(Devices.Dev("ttyUSB0"), Devices.Dev("by-id-link"));

    struct TCase {
        std::string Device;
        std::string Expected;
    };
    const TCase Cases[] = {
        {Devices.Dev("ttyUSB0"), "FT232R USB UART A50285BI"},
        {Devices.Dev("by-id-link"), "FT232R USB UART A50285BI"},
        {Devices.Dev("ttyACM0"), "Arduino Uno"},
        {Devices.Dev("ttyS0"), ""},
        {"/dev/pts/7", ""},
        {Devices.Dev("ttyUSB9"), ""}, // gone
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Device);
        EXPECT_EQ(platform::posix::DescribeSerialDevice(Case.Device, Devices.Tree()),
                  Case.Expected);
    }
}

// ---- Device identity ----------------------------------------------------

} // namespace
} // namespace tonvale
