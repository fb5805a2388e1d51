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
// Opens "COM<Port>" exclusively; refused while any port is open.
bool OpenComPort(std::uint8_t Port);
bool CloseComPort();
// The ports 1 to 9 that can be opened now, as "2,5"; empty while a port is open.
void ListComPorts(std::string& List);
// The device that COM<Port> stands for now and, where known, what it is, for
// people to read: "/dev/ttyUSB0  FT232R USB UART A50285BI"; empty for none.
std::string ComPortDevice(std::uint8_t Port);
// Baud, 8 data bits, no parity, one stop bit, special characters off.
bool ConfigureComPort(std::int32_t Baud);
// All of Data in one synchronous write, whatever its length.
bool WriteComPort(const ByteString& Data);
bool ComBytesWaiting(std::int32_t& Count);
// What is waiting, at most 65,536 bytes; the rest stays for the next read.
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
