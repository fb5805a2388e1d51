#pragma once

// A /dev and a sysfs tty directory of the test's own making, for the POSIX
// backend's device lookups. UseAsSystemTree points the backend itself at it,
// so that a real pseudo-terminal can carry the identity of a USB adapter.

#include "device/platform/posix/posix_port_names.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace tonvale::testing {

// What sysfs records of a USB serial adapter; an empty Serial writes none.
struct UsbRecord {
    std::string Vendor;
    std::string Product;
    std::string Serial;
    std::string Place = "1-1.2"; // the bus and the ports it is plugged in through
    std::string Interface = "00";
};

class FakeDeviceTree {
public:
    FakeDeviceTree() {
        std::string Template =
            (std::filesystem::temp_directory_path() / "tonvale-devXXXXXX").string();
        FRoot = ::mkdtemp(Template.data());
        std::filesystem::create_directories(FRoot / "dev");
        std::filesystem::create_directories(FRoot / "sys");
    }
    ~FakeDeviceTree() {
        if (FSystemTree)
            platform::posix::SystemDeviceTree() = *FSystemTree;
        std::error_code Ignored;
        std::filesystem::remove_all(FRoot, Ignored);
    }
    FakeDeviceTree(const FakeDeviceTree&) = delete;
    FakeDeviceTree& operator=(const FakeDeviceTree&) = delete;

    // UartType: the sysfs "type" of a ttyS node; nullopt writes no record.
    void Add(const std::string& Name, std::optional<int> UartType = std::nullopt) {
        std::ofstream(FRoot / "dev" / Name).put('\n');
        if (UartType) {
            std::filesystem::create_directories(FRoot / "sys" / Name);
            std::ofstream(FRoot / "sys" / Name / "type") << *UartType << '\n';
        }
    }
    // A sysfs device directory with the given attributes.
    void AddSysDevice(const std::string& Path,
                      const std::vector<std::pair<std::string, std::string>>& Attributes) {
        std::filesystem::create_directories(FRoot / "devices" / Path);
        for (const auto& [Name, Value] : Attributes)
            std::ofstream(FRoot / "devices" / Path / Name) << Value << '\n';
    }
    // The tty's "device" link, to devices/DevicePath.
    void LinkTty(const std::string& Name, const std::string& DevicePath) {
        std::filesystem::create_directories(FRoot / "sys" / Name);
        std::filesystem::create_directories(FRoot / "devices" / DevicePath);
        std::filesystem::create_directory_symlink(FRoot / "devices" / DevicePath,
                                                  FRoot / "sys" / Name / "device");
    }
    // The tty Name as a USB adapter's, below its interface as ttyUSB nodes
    // are; whatever the tree said of Name before goes.
    void AddUsbTty(const std::string& Name, const UsbRecord& Usb) {
        RemoveTty(Name);
        const std::string Device = "usb-" + Name + "/" + Usb.Place;
        std::vector<std::pair<std::string, std::string>> Attributes{{"idVendor", Usb.Vendor},
                                                                    {"idProduct", Usb.Product}};
        if (!Usb.Serial.empty())
            Attributes.emplace_back("serial", Usb.Serial);
        AddSysDevice(Device, Attributes);
        const std::string Interface = Device + "/" + Usb.Place + ":1." + Usb.Interface;
        AddSysDevice(Interface, {{"bInterfaceNumber", Usb.Interface}});
        LinkTty(Name, Interface + "/" + Name);
    }
    void RemoveTty(const std::string& Name) {
        std::error_code Ignored;
        std::filesystem::remove_all(FRoot / "sys" / Name, Ignored);
        std::filesystem::remove_all(FRoot / "devices" / ("usb-" + Name), Ignored);
    }

    // The system backend looks devices up here until the tree is destroyed.
    void UseAsSystemTree() {
        if (!FSystemTree)
            FSystemTree = platform::posix::SystemDeviceTree();
        platform::posix::SystemDeviceTree() = Tree();
    }

    std::string Dev(const std::string& Name) const { return (FRoot / "dev" / Name).string(); }
    platform::posix::DeviceTree Tree() const {
        return {(FRoot / "dev").string(), (FRoot / "sys").string()};
    }

private:
    std::filesystem::path FRoot;
    std::optional<platform::posix::DeviceTree> FSystemTree;
};

} // namespace tonvale::testing
