#pragma once

// The process's only access to the serial line: at most one open COM port for
// the whole process, module routines over it, and TSimple232, which adds a
// 20 ms receive poll on the thread's event loop.

#include "device/byte_string.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace tonvale {

// Module routines; all act on the one port of the process.
bool OpenComPort(std::uint8_t Port);
bool CloseComPort();
void ListComPorts(std::string& List);
bool ConfigureComPort(std::int32_t Baud);
bool WriteComPort(const ByteString& Data);
bool ComBytesWaiting(std::int32_t& Count);
bool ReadComPort(ByteString& Data);

class TSimple232;
using TReceiveEvent = std::function<void(TSimple232& Sender, const ByteString& Data)>;

class TSimple232 {
public:
    TSimple232();
    ~TSimple232();
    TSimple232(const TSimple232&) = delete;
    TSimple232& operator=(const TSimple232&) = delete;

    bool Open(std::uint8_t Port, std::int32_t Baud);
    bool Close();
    bool IsOpen() const;
    void Send(const ByteString& Data);
    void PollReceive();
    void OnReceive(TReceiveEvent Handler);

private:
    std::unique_ptr<QTimer> FTimer;
    TReceiveEvent FOnReceive;
};

} // namespace tonvale
