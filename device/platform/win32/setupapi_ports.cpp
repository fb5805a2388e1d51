/*
 * Builds one record for each port device present: its port name, friendly name, own and parent
 * instance ids, and whether Windows reports a problem with it. ListPortDevices asks SetupAPI for
 * two device lists and hands each to AddDevices, which turns the entries into records through
 * RecordOf, skips ids already held and frees the list. A detail that cannot be read leaves its
 * field empty or false and does not drop the device, so a caller must expect records without a
 * port name.
 */
#include "device/platform/win32/setupapi_ports.h"

#include <algorithm>
#include <string>
// windows.h first: the others build on its types. The GUIDs come from
// the uuid library.
// clang-format off
#include <windows.h>
#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>
// clang-format on

namespace tonvale::platform::win32 {
namespace {

std::string Utf8(const wchar_t* Text) {
    // The first call only measures, and the length of -1 makes the count include the NUL. "COM3"
    // measures 5, and dropping the NUL below leaves 4 characters. A count of 0 is a failed
    // conversion and 1 an empty text; both give an empty string.
    const int Size = ::WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
    if (Size <= 1)
        return {};
    std::string Result(static_cast<std::size_t>(Size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Text, -1, Result.data(), Size, nullptr, nullptr);
    Result.pop_back(); // the terminating NUL
    return Result;
}

// The PortName value of the device's own registry key.
std::string PortNameOf(HDEVINFO Devices, SP_DEVINFO_DATA& Device) {
    const HKEY Key =
        ::SetupDiOpenDevRegKey(Devices, &Device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    // SetupAPI reports this failure as INVALID_HANDLE_VALUE, not as a null key.
    if (Key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t Name[256] = {};
    DWORD Size = sizeof(Name) - sizeof(wchar_t); // room for a NUL the value may lack
    DWORD Type = 0;
    const LONG Status =
        ::RegQueryValueExW(Key, L"PortName", nullptr, &Type, reinterpret_cast<BYTE*>(Name), &Size);
    ::RegCloseKey(Key);
    // A value over 510 bytes fails with ERROR_MORE_DATA and, like one of another type, gives an
    // empty name.
    return Status == ERROR_SUCCESS && Type == REG_SZ ? Utf8(Name) : std::string();
}

std::string FriendlyNameOf(HDEVINFO Devices, SP_DEVINFO_DATA& Device) {
    wchar_t Name[512] = {};
    if (!::SetupDiGetDeviceRegistryPropertyW(Devices, &Device, SPDRP_FRIENDLYNAME, nullptr,
                                             reinterpret_cast<BYTE*>(Name),
                                             sizeof(Name) - sizeof(wchar_t), nullptr))
        return {};
    return Utf8(Name);
}

std::string InstanceIdOf(DEVINST Instance) {
    wchar_t Id[MAX_DEVICE_ID_LEN + 1] = {};
    if (::CM_Get_Device_IDW(Instance, Id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS)
        return {};
    return Utf8(Id);
}

PortDeviceRecord RecordOf(HDEVINFO Devices, SP_DEVINFO_DATA& Device) {
    PortDeviceRecord Record;
    Record.PortName = PortNameOf(Devices, Device);
    Record.FriendlyName = FriendlyNameOf(Devices, Device);
    Record.InstanceId = InstanceIdOf(Device.DevInst);
    DEVINST Parent = 0;
    if (::CM_Get_Parent(&Parent, Device.DevInst, 0) == CR_SUCCESS)
        Record.ParentInstanceId = InstanceIdOf(Parent);
    ULONG Status = 0;
    ULONG Problem = 0;
    // A status that cannot be read counts as no problem.
    Record.HasProblem =
        ::CM_Get_DevNode_Status(&Status, &Problem, Device.DevInst, 0) == CR_SUCCESS &&
        (Status & DN_HAS_PROBLEM) != 0;
    return Record;
}

// Appends the devices of one SetupAPI list that are not listed yet.
void AddDevices(HDEVINFO Devices, std::vector<PortDeviceRecord>& Records) {
    if (Devices == INVALID_HANDLE_VALUE)
        return;
    SP_DEVINFO_DATA Device{};
    // SetupAPI checks this size, and the enumeration fails at once without it.
    Device.cbSize = sizeof(Device);
    // The call returns false past the last index, which ends the loop.
    for (DWORD Index = 0; ::SetupDiEnumDeviceInfo(Devices, Index, &Device); ++Index) {
        PortDeviceRecord Record = RecordOf(Devices, Device);
        // One device can appear in both lists, so its instance id decides whether it is new.
        const bool Listed = std::any_of(Records.begin(), Records.end(), [&](const auto& Other) {
            return Other.InstanceId == Record.InstanceId;
        });
        if (!Listed)
            Records.push_back(std::move(Record));
    }
    ::SetupDiDestroyDeviceInfoList(Devices);
}

} // namespace

std::vector<PortDeviceRecord> ListPortDevices() {
    std::vector<PortDeviceRecord> Records;
    AddDevices(::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT),
               Records);
    // Some USB modems and vendor drivers sit outside the Ports class.
    AddDevices(::SetupDiGetClassDevsW(&GUID_DEVINTERFACE_COMPORT, nullptr, nullptr,
                                      DIGCF_PRESENT | DIGCF_DEVICEINTERFACE),
               Records);
    return Records;
}

} // namespace tonvale::platform::win32
