#pragma once

// A serial backend that opens every port and records each write, so a test can
// see the write boundaries that a pseudo-terminal would merge. Its Fail and
// limit switches stand in for a driver that refuses or cuts a call short.

#include "device/byte_string.h"
#include "device/platform/serial_platform.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace tonvale::testing {

class RecordingBackend : public platform::SerialBackend {
public:
    RecordingBackend() { platform::SelectBackend(this); }
    ~RecordingBackend() override { platform::SelectBackend(nullptr); }
    RecordingBackend(const RecordingBackend&) = delete;
    RecordingBackend& operator=(const RecordingBackend&) = delete;

    std::vector<ByteString> Writes;  // one entry per WritePort call
    std::vector<std::string> Opened; // devices passed to OpenDevice
    std::vector<platform::LineSettings> SettingsWritten;
    ByteString Incoming; // bytes the "peer" has sent
    bool FailOpen = false;
    bool FailSettings = false;
    bool FailWrites = false;
    bool FailQuery = false;
    bool FailReads = false;
    bool FailClose = false;
    std::string FailOpenText = ": Permission denied";              // after the device's name
    platform::PortFault WriteFault = platform::PortFault::Stalled; // what a failed write reports
    // The most bytes that one write or one read moves; the rest is cut off.
    std::size_t WriteLimit = std::numeric_limits<std::size_t>::max();
    std::size_t ReadLimit = std::numeric_limits<std::size_t>::max();
    int Closes = 0;                      // ClosePort calls
    std::vector<std::size_t> ReadsAsked; // Count of each ReadPort call

    ByteString AllBytes() const {
        ByteString All;
        for (const auto& W : Writes)
            All += W;
        return All;
    }

    platform::PortHandle OpenDevice(const std::string& Name) override {
        Opened.push_back(Name);
        if (FailOpen) {
            Fail(platform::PortFault::Denied, Name + FailOpenText);
            return platform::InvalidPortHandle;
        }
        return 42;
    }
    bool GetLineSettings(platform::PortHandle, platform::LineSettings& Settings) override {
        Settings = {};
        return !FailSettings || Fail(platform::PortFault::Failed, "Invalid argument");
    }
    bool SetLineSettings(platform::PortHandle, const platform::LineSettings& Settings) override {
        SettingsWritten.push_back(Settings);
        return !FailSettings;
    }
    bool WritePort(platform::PortHandle, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        Writes.emplace_back(Data, Count);
        Written = FailWrites ? 0 : std::min(Count, WriteLimit);
        return !FailWrites || Fail(WriteFault, "write failed");
    }
    bool QueryInput(platform::PortHandle, std::size_t& Waiting) override {
        Waiting = FailQuery ? 0 : Incoming.size();
        return !FailQuery;
    }
    bool ReadPort(platform::PortHandle, char* Buffer, std::size_t Count,
                  std::size_t& Read) override {
        ReadsAsked.push_back(Count);
        Read = FailReads ? 0 : Incoming.copy(Buffer, std::min(Count, ReadLimit));
        Incoming.erase(0, Read);
        return !FailReads;
    }
    bool ClosePort(platform::PortHandle) override {
        ++Closes;
        return !FailClose;
    }
};

} // namespace tonvale::testing
