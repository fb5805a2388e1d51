#pragma once

// A serial backend that opens every port and records each write, so a test can
// see the write boundaries that a pseudo-terminal would merge.

#include "device/byte_string.h"
#include "device/platform/serial_platform.h"

#include <string>
#include <vector>

namespace tonvale::testing {

class RecordingBackend : public platform::SerialBackend {
public:
    RecordingBackend() { platform::SelectBackend(this); }
    ~RecordingBackend() override { platform::SelectBackend(nullptr); }
    RecordingBackend(const RecordingBackend&) = delete;
    RecordingBackend& operator=(const RecordingBackend&) = delete;

    std::vector<ByteString> Writes;      // one entry per WritePort call
    std::vector<std::string> Opened;     // names passed to OpenPort
    std::vector<platform::LineSettings> SettingsWritten;
    ByteString Incoming;                 // bytes the "peer" has sent
    bool FailOpen = false;
    bool FailSettings = false;
    bool FailWrites = false;

    ByteString AllBytes() const {
        ByteString All;
        for (const auto& W : Writes)
            All += W;
        return All;
    }

    platform::PortHandle OpenPort(const std::string& Name) override {
        Opened.push_back(Name);
        return FailOpen ? platform::InvalidPortHandle : 42;
    }
    bool GetLineSettings(platform::PortHandle, platform::LineSettings& Settings) override {
        Settings = {};
        return !FailSettings;
    }
    bool SetLineSettings(platform::PortHandle, const platform::LineSettings& Settings) override {
        SettingsWritten.push_back(Settings);
        return !FailSettings;
    }
    bool WritePort(platform::PortHandle, const char* Data, std::size_t Count,
                   std::size_t& Written) override {
        Writes.emplace_back(Data, Count);
        Written = FailWrites ? 0 : Count;
        return !FailWrites;
    }
    bool QueryInput(platform::PortHandle, std::size_t& Waiting) override {
        Waiting = Incoming.size();
        return true;
    }
    bool ReadPort(platform::PortHandle, char* Buffer, std::size_t Count,
                  std::size_t& Read) override {
        Read = Incoming.copy(Buffer, Count);
        Incoming.erase(0, Read);
        return true;
    }
    bool ClosePort(platform::PortHandle) override { return true; }
};

} // namespace tonvale::testing
