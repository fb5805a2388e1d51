// What the Windows port list shows beside COMn, from SetupAPI's answers in
// the shapes that machines give them: friendly names with their port in brackets,
// adapters on FTDI's own bus, interfaces of composite devices, ports with
// no USB ids, devices with a problem and two-digit port numbers.

#include "device/platform/win32/port_description.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tonvale::platform::win32 {
namespace {

const PortDeviceRecord Ftdi{"COM3", "USB Serial Port (COM3)",
                            R"(FTDIBUS\VID_0403+PID_6001+A50285BIA\0000)",
                            R"(USB\VID_0403&PID_6001\A50285BI)", false};
const PortDeviceRecord Cp210x{"COM4", "Silicon Labs CP210x USB to UART Bridge (COM4)",
                              R"(USB\VID_10C4&PID_EA60\0001)", R"(USB\ROOT_HUB30\4&1B2C3D4E&0&0)",
                              false};
// No serial number: Windows makes up the id's last part, with '&' in it.
const PortDeviceRecord Ch340{"COM7", "USB-SERIAL CH340 (COM7)",
                             R"(USB\VID_1A86&PID_7523\5&2F4C0A44&0&2)",
                             R"(USB\ROOT_HUB30\4&1B2C3D4E&0&0)", false};
// An interface of a composite device: the serial number is its parent's.
const PortDeviceRecord Composite{"COM5", "USB Serial Device (COM5)",
                                 R"(USB\VID_2341&PID_8036&MI_00\6&3A1B2C3D&0&0000)",
                                 R"(USB\VID_2341&PID_8036\HIDPC)", false};
// The manufacturer after the port, as some drivers write it.
const PortDeviceRecord Prolific{"COM6", "Prolific USB-to-Serial Comm Port (COM6) - Prolific",
                                R"(USB\VID_067B&PID_2303\6&1E2F3A4B&0&1)",
                                R"(USB\ROOT_HUB20\4&2A3B4C5D&0&0)", false};
const PortDeviceRecord OnBoard{"COM1", "Communications Port (COM1)", R"(ACPI\PNP0501\0)",
                               R"(ACPI\PNP0A08\0)", false};
const PortDeviceRecord Bluetooth{
    "COM12", "Standard Serial over Bluetooth link (COM12)",
    R"(BTHENUM\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002\7&1234ABCD&0&000000000000_00000000)",
    R"(BTH\MS_BTHBRB\6&2B3C4D5E&0&1)", false};
const PortDeviceRecord Printer{"LPT1", "Printer Port (LPT1)", R"(ACPI\PNP0400\1)",
                               R"(ACPI\PNP0A08\0)", false};
const PortDeviceRecord Broken{"COM10", "USB Serial Port (COM10)",
                              R"(FTDIBUS\VID_0403+PID_6015+DN05XYZAA\0000)",
                              R"(USB\VID_0403&PID_6015\DN05XYZA)", true};
const PortDeviceRecord Ten{"COM10", "USB Serial Device (COM10)",
                           R"(USB\VID_2E8A&PID_000A\E6614C311B7A8B2C)",
                           R"(USB\ROOT_HUB30\4&1B2C3D4E&0&0)", false};

const std::vector<PortDeviceRecord> Machine{Ftdi,    Cp210x,    Ch340,   Composite, Prolific,
                                            OnBoard, Bluetooth, Printer, Broken,    Ten};

struct DescribeCase {
    const char* Port;
    const char* Shown;
};

void PrintTo(const DescribeCase& Case, std::ostream* Out) {
    *Out << Case.Port;
}

class Described : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(Described, FromTheRecordedMachine) {
    EXPECT_EQ(DescribePort(GetParam().Port, Machine), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, Described,
    ::testing::Values(
        // FTDI's bus names the port; the USB device above it has the ids.
        DescribeCase{"COM3", "USB Serial Port  0403:6001 A50285BI"},
        DescribeCase{"COM4", "Silicon Labs CP210x USB to UART Bridge  10c4:ea60 0001"},
        DescribeCase{"COM7", "USB-SERIAL CH340  1a86:7523"},
        DescribeCase{"COM5", "USB Serial Device  2341:8036 HIDPC"},
        DescribeCase{"COM6", "Prolific USB-to-Serial Comm Port - Prolific  067b:2303"},
        // No USB ids: the friendly name alone.
        DescribeCase{"COM1", "Communications Port"},
        DescribeCase{"COM12", "Standard Serial over Bluetooth link"},
        // COM10's working device, not the one with a problem that had the
        // number before, and never COM1's.
        DescribeCase{"COM10", "USB Serial Device  2e8a:000a E6614C311B7A8B2C"},
        // Nothing is known: the list shows the bare name.
        DescribeCase{"COM2", ""}, DescribeCase{"LPT1", "Printer Port"}),
    [](const auto& Info) { return std::string(Info.param.Port); });

TEST(DescribePort, ADeviceWithAProblemDescribesNothing) {
    EXPECT_EQ(DescribePort("COM10", {Broken}), "");
}

TEST(DescribePort, NamesAndIdsAreComparedAsWindowsDoes) {
    PortDeviceRecord Lower = Cp210x;
    Lower.PortName = " com4 ";
    Lower.FriendlyName = "Silicon Labs CP210x USB to UART Bridge (Com4)";
    Lower.InstanceId = R"(usb\vid_10c4&pid_ea60\0001)";
    EXPECT_EQ(DescribePort("COM4", {Lower}),
              "Silicon Labs CP210x USB to UART Bridge  10c4:ea60 0001");
}

TEST(DescribePort, APortNumberIsMatchedWhole) {
    // "(COM1)" is not in "(COM10)", and COM1 is not COM10.
    EXPECT_EQ(DescribePort("COM1", {Ten}), "");
    PortDeviceRecord One = Ten;
    One.PortName = "COM1";
    EXPECT_EQ(DescribePort("COM1", {One}), "USB Serial Device (COM10)  2e8a:000a E6614C311B7A8B2C");
}

TEST(DescribePort, WithoutAFriendlyNameTheIdsStandAlone) {
    PortDeviceRecord Nameless = Ftdi;
    Nameless.FriendlyName.clear();
    EXPECT_EQ(DescribePort("COM3", {Nameless}), "0403:6001 A50285BI");
}

// Beyond COM9 the list takes only the ports that working devices have: the
// working COM10 once though a broken device had it too, COM12, no printer.
TEST(HighPortNumbers, AreThePortsAboveNineOfTheWorkingDevices) {
    EXPECT_EQ(HighPortNumbers(Machine), (std::vector<std::uint8_t>{10, 12}));
    EXPECT_EQ(HighPortNumbers({Broken}), std::vector<std::uint8_t>{});
    PortDeviceRecord Spaced = Ten;
    Spaced.PortName = " com42 ";
    PortDeviceRecord TooHigh = Ten;
    TooHigh.PortName = "COM256";
    EXPECT_EQ(HighPortNumbers({TooHigh, Spaced, Bluetooth}), (std::vector<std::uint8_t>{12, 42}));
}

struct IdentityCase {
    const char* InstanceId;
    const char* Identity;
};

void PrintTo(const IdentityCase& Case, std::ostream* Out) {
    *Out << Case.InstanceId;
}

class Identity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(Identity, OfAnInstanceId) {
    EXPECT_EQ(UsbIdentity(GetParam().InstanceId), GetParam().Identity);
}

INSTANTIATE_TEST_SUITE_P(
    InstanceIds, Identity,
    ::testing::Values(IdentityCase{R"(USB\VID_0403&PID_6001\A50285BI)", "0403:6001 A50285BI"},
                      IdentityCase{R"(USB\VID_1A86&PID_7523\5&2F4C0A44&0&2)", "1a86:7523"},
                      IdentityCase{R"(USB\VID_2341&PID_8036&MI_00\6&3A1B2C3D&0&0000)", "2341:8036"},
                      IdentityCase{R"(USB\VID_0403&PID_6001)", "0403:6001"},
                      IdentityCase{R"(USB\VID_04&PID_6001\X)", ""},
                      IdentityCase{R"(USB\ROOT_HUB30\4&1B2C3D4E&0&0)", ""},
                      IdentityCase{R"(FTDIBUS\VID_0403+PID_6001+A50285BIA\0000)", ""},
                      IdentityCase{"", ""}));

// ---- The same device after a replug -------------------------------------

// The identity of COMn on the recorded machine, then on the machine as a
// replug leaves it: only the same device instance is the same device.
struct ReplugCase {
    const char* What;
    const char* Port;
    PortDeviceRecord After; // the device that has the port's name afterwards
    bool Same;
};

void PrintTo(const ReplugCase& Case, std::ostream* Out) {
    *Out << Case.What;
}

class Replugged : public ::testing::TestWithParam<ReplugCase> {};

TEST_P(Replugged, IsTheSameDeviceOnlyByItsInstance) {
    const auto Before = PortIdentity(GetParam().Port, Machine);
    ASSERT_TRUE(Before.has_value());
    EXPECT_TRUE(Before->CanReturn);
    const auto After = PortIdentity(GetParam().Port, {GetParam().After});
    ASSERT_TRUE(After.has_value());
    EXPECT_EQ(After->Key == Before->Key, GetParam().Same) << Before->Key << " / " << After->Key;
}

PortDeviceRecord Changed(PortDeviceRecord Record, const char* InstanceId, const char* Parent) {
    Record.InstanceId = InstanceId;
    Record.ParentInstanceId = Parent;
    return Record;
}

INSTANTIATE_TEST_SUITE_P(
    Replugs, Replugged,
    ::testing::Values(ReplugCase{"SameAdapter", "COM4", Cp210x, true},
                      // Windows compares ids without regard to case.
                      ReplugCase{"SameAdapterOtherCase", "COM4",
                                 Changed(Cp210x, R"(usb\vid_10c4&pid_ea60\0001)", ""), true},
                      ReplugCase{"OtherSerial", "COM3",
                                 Changed(Ftdi, R"(FTDIBUS\VID_0403+PID_6001+A50285BJA\0000)",
                                         R"(USB\VID_0403&PID_6001\A50285BJ)"),
                                 false},
                      // Without a serial number, the id names the USB port it is in.
                      ReplugCase{"NoSerialSamePort", "COM7", Ch340, true},
                      ReplugCase{"NoSerialOtherPort", "COM7",
                                 Changed(Ch340, R"(USB\VID_1A86&PID_7523\5&2F4C0A44&0&3)", ""),
                                 false},
                      ReplugCase{"AnotherMake", "COM7",
                                 PortDeviceRecord{"COM7", "USB Serial Device (COM7)",
                                                  R"(USB\VID_2E8A&PID_000A\E661)", "", false},
                                 false}),
    [](const auto& Info) { return std::string(Info.param.What); });

TEST(PortIdentity, NamesTheDeviceAndIsNoneForAPortWithoutAWorkingDevice) {
    EXPECT_EQ(PortIdentity("COM3", Machine)->Label, "0403:6001 A50285BI");
    EXPECT_EQ(PortIdentity("COM1", Machine)->Label, "Communications Port");
    EXPECT_EQ(PortIdentity("COM10", Machine)->Key, PortIdentity("COM10", {Ten})->Key);
    EXPECT_EQ(PortIdentity("COM2", Machine), std::nullopt);
    EXPECT_EQ(PortIdentity("COM10", {Broken}), std::nullopt);
}

// ---- A board followed to another number -----------------------------------

// Where a key of Before is found among After's ports: the number a board
// known by that key is on now, empty when it is on none.
std::string PortWithKey(const std::string& Key, const std::vector<PortDeviceRecord>& After) {
    for (const PortDeviceRecord& Device : After) {
        const auto Identity = PortIdentity(Device.PortName, After);
        if (Identity && Identity->Distinct && Identity->Key == Key)
            return Device.PortName;
    }
    return {};
}

PortDeviceRecord On(PortDeviceRecord Record, const char* Port) {
    Record.FriendlyName = std::string("USB Serial Port (") + Port + ")";
    Record.PortName = Port;
    return Record;
}

// Recorded answers before and after a replug that gave the numbers out anew:
// every board is found where its own instance is now, and a board whose
// instance is nowhere is found nowhere.
TEST(PortIdentity, FollowsEachAdapterToTheNumberItHasNow) {
    const PortDeviceRecord FtdiA{"COM3", "USB Serial Port (COM3)",
                                 R"(FTDIBUS\VID_0403+PID_6001+A50285BIA\0000)",
                                 R"(USB\VID_0403&PID_6001\A50285BI)", false};
    const PortDeviceRecord FtdiB{"COM4", "USB Serial Port (COM4)",
                                 R"(FTDIBUS\VID_0403+PID_6001+A50285BJA\0000)",
                                 R"(USB\VID_0403&PID_6001\A50285BJ)", false};
    // Two ports of one chip, one serial number: the instance tells them apart.
    const PortDeviceRecord DualA{"COM8", "USB Serial Port (COM8)",
                                 R"(FTDIBUS\VID_0403+PID_6010+FT4ABCDEA\0000)",
                                 R"(USB\VID_0403&PID_6010\FT4ABCDE)", false};
    const PortDeviceRecord DualB{"COM9", "USB Serial Port (COM9)",
                                 R"(FTDIBUS\VID_0403+PID_6010+FT4ABCDEB\0000)",
                                 R"(USB\VID_0403&PID_6010\FT4ABCDE)", false};
    const std::vector<PortDeviceRecord> Before{FtdiA, FtdiB, Ch340, DualA, DualB};
    const std::vector<PortDeviceRecord> After{
        On(FtdiA, "COM4"), On(FtdiB, "COM3"), On(DualA, "COM9"), On(DualB, "COM8"),
        // The adapter without a serial number, in another USB socket.
        On(Changed(Ch340, R"(USB\VID_1A86&PID_7523\5&2F4C0A44&0&3)", ""), "COM7")};
    struct TCase {
        const char* Port;  // before
        const char* NowOn; // after; "" for nowhere
    };
    for (const TCase& Case : {TCase{"COM3", "COM4"}, TCase{"COM4", "COM3"}, TCase{"COM8", "COM9"},
                              TCase{"COM9", "COM8"}, TCase{"COM7", ""}}) {
        SCOPED_TRACE(Case.Port);
        const auto Identity = PortIdentity(Case.Port, Before);
        ASSERT_TRUE(Identity.has_value());
        EXPECT_TRUE(Identity->Distinct);
        EXPECT_EQ(PortWithKey(Identity->Key, After), Case.NowOn);
    }
}

} // namespace
} // namespace tonvale::platform::win32
