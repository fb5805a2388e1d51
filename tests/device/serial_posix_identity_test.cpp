// The POSIX backend: which device a reopen takes, and which it leaves alone.

#include "device/platform/posix/posix_device_identity.h"
#include "device/platform/posix/posix_port_names.h"
#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "serial_posix_support.h"
#include "support/fake_device_tree.h"
#include "support/pty_pair.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace tonvale {
namespace {

using platform::InvalidPortHandle;
using platform::SystemBackend;
using testing::FakeDeviceTree;
using testing::PtyPair;
namespace fs = std::filesystem;

// What a reopen after a replug finds on the node, against what was opened: a
// real pseudo-terminal that the fake sysfs tree makes a USB adapter.
struct IdentityCase {
    const char* What;
    testing::UsbRecord Opened;
    std::optional<testing::UsbRecord> Found; // nullopt: no sysfs record any more
    std::string Label;                       // what the refusal names; empty when reopened
};

class SameDevice : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(SameDevice, IsReopenedAndNoOtherIs) {
    const IdentityCase& Case = GetParam();
    PtyPair Line;
    FakeDeviceTree Devices;
    Devices.UseAsSystemTree();
    const std::string Name = fs::path(Line.SlavePath()).filename().string();
    Devices.AddUsbTty(Name, Case.Opened);
    const auto Opened = SystemBackend().IdentifyDevice(Line.SlavePath());
    ASSERT_TRUE(Opened.has_value());
    EXPECT_TRUE(Opened->CanReturn);
    if (Case.Found)
        Devices.AddUsbTty(Name, *Case.Found);
    else
        Devices.RemoveTty(Name);

    const platform::PortHandle Port = SystemBackend().ReopenDevice(Line.SlavePath(), *Opened);
    if (Case.Label.empty()) {
        EXPECT_NE(Port, InvalidPortHandle) << SystemBackend().LastError().Text;
        SystemBackend().ClosePort(Port);
        return;
    }
    EXPECT_EQ(Port, InvalidPortHandle);
    EXPECT_EQ(SystemBackend().LastError().Fault, platform::PortFault::Replaced);
    const std::string What = Case.Label == "-" ? "" : " (" + Case.Label + ")";
    EXPECT_EQ(SystemBackend().LastError().Text,
              Line.SlavePath() + " is now another device" + What + ", not using it");
}

const testing::UsbRecord Ftdi{"0403", "6001", "A50285BI"};
const testing::UsbRecord Ch340{"1a86", "7523", ""};

testing::UsbRecord With(testing::UsbRecord Record,
                        const std::function<void(testing::UsbRecord&)>& Change) {
    Change(Record);
    return Record;
}

INSTANTIATE_TEST_SUITE_P(
    Replugs, SameDevice,
    ::testing::Values(
        // A serial number follows the adapter into any port.
        IdentityCase{"SameIdsAndSerialInAnotherPort", Ftdi,
                     With(Ftdi, [](auto& R) { R.Place = "1-3"; }), ""},
        IdentityCase{"OtherProductId", Ftdi, With(Ftdi, [](auto& R) { R.Product = "6015"; }),
                     "0403:6015 A50285BI"},
        IdentityCase{"OtherSerial", Ftdi, With(Ftdi, [](auto& R) { R.Serial = "A50285BJ"; }),
                     "0403:6001 A50285BJ"},
        IdentityCase{"OtherInterfaceOfTheSameAdapter", Ftdi,
                     With(Ftdi, [](auto& R) { R.Interface = "01"; }), "0403:6001 A50285BI"},
        IdentityCase{"AnotherMake", Ftdi, Ch340, "1a86:7523"},
        // Without a serial number, only the port it is plugged into tells.
        IdentityCase{"NoSerialSamePlace", Ch340, Ch340, ""},
        IdentityCase{"NoSerialOtherPlace", Ch340, With(Ch340, [](auto& R) { R.Place = "1-1.3"; }),
                     "1a86:7523"},
        IdentityCase{"NoRecordAnyMore", Ftdi, std::nullopt, "-"}),
    [](const auto& Info) { return std::string(Info.param.What); });

// The virtual board's pseudo-terminals carry no identity: named by their own
// node they never come back, since the next terminal gets the number; named
// through a link, the link is what comes back.
TEST(DeviceIdentityOf, APseudoTerminalReturnsOnlyThroughALink) {
    PtyPair Line;
    const fs::path Link = fs::temp_directory_path() / ("tonvale-id-" + std::to_string(::getpid()));
    fs::remove(Link);
    fs::create_symlink(Line.SlavePath(), Link);
    struct TCase {
        std::string Device;
        bool CanReturn;
    };
    for (const TCase& Case : {TCase{Line.SlavePath(), false}, TCase{Link.string(), true}}) {
        SCOPED_TRACE(Case.Device);
        const auto Identity = platform::posix::IdentifySerialDevice(Case.Device);
        ASSERT_TRUE(Identity.has_value());
        EXPECT_EQ(Identity->Key, "");
        EXPECT_EQ(Identity->CanReturn, Case.CanReturn);
    }
    fs::remove(Link);
    EXPECT_EQ(platform::posix::IdentifySerialDevice(Link.string()), std::nullopt);
}

} // namespace
} // namespace tonvale
