#pragma once

// Pseudo-terminals as serial lines for tests. A PtyPair is one line: the test
// holds the master end and plays the board; the port code opens the slave by
// its path. ComEnvironment points the TONVALE_COMn that a test chooses at its
// lines and every other one at no port of the machine (port_environment.h).
//
// No system terminal header here: <termios.h> defines B0, a field name of the
// coefficient records, so a header that pulled it in would make include order
// matter. A test that reads the settings includes <termios.h> itself.

#include "device/byte_string.h"
#include "support/port_environment.h"

#include <array>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct termios;

namespace tonvale::testing {

// Sets every TONVALE_COMn: the ports given point at their paths, every other
// one at no port (NoPortValue). Restores the previous values when destroyed.
class ComEnvironment {
public:
    explicit ComEnvironment(std::initializer_list<std::pair<int, std::string>> Ports = {});
    ~ComEnvironment();
    ComEnvironment(const ComEnvironment&) = delete;
    ComEnvironment& operator=(const ComEnvironment&) = delete;

    // Port N (1..255) resolves to Path from now on; an empty Path means no
    // device.
    void Point(int N, const std::string& Path);

private:
    std::array<std::optional<std::string>, LastComPort> FSaved;
};

// One pseudo-terminal. The slave keeps the driver's default settings until the
// code under test configures it; the pair also holds a slave descriptor of its
// own, so the line stays up while the port code opens and closes it.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return FSlavePath; }
    int Master() const { return FMaster; }
    // The pair's own slave descriptor, for ioctls on the terminal.
    int Slave() const { return FSlave; }

    // The peer vanishes, as when a USB adapter is pulled.
    void CloseMaster();

    // Sends Bytes as the board would; true once all of them are in the line.
    bool Write(const ByteString& Bytes,
               std::chrono::milliseconds Timeout = std::chrono::milliseconds(2000));

    // Reads until Count bytes have arrived or Timeout has passed.
    ByteString Read(std::size_t Count,
                    std::chrono::milliseconds Timeout = std::chrono::milliseconds(2000));

    // Everything the port code has sent so far, without waiting.
    ByteString ReadAvailable();

    // The slave's settings as the port code left them (needs <termios.h>).
    termios SlaveSettings() const;

private:
    bool WaitFor(short Events, std::chrono::steady_clock::time_point Deadline) const;

    int FMaster = -1;
    int FSlave = -1;
    std::string FSlavePath;
};

// A pseudo-terminal that takes the number of one that went away: whoever asks
// for terminals until one gets it. Others made on the way stay until this
// goes, so that none of them hands the number back. Empty when it was not won.
class ReusedNumber {
public:
    explicit ReusedNumber(const std::string& Path) {
        for (int Try = 0; Try < 64 && !FLine; ++Try) {
            auto Line = std::make_unique<PtyPair>();
            if (Line->SlavePath() == Path)
                FLine = std::move(Line);
            else
                FOthers.push_back(std::move(Line));
        }
    }
    PtyPair* Line() const { return FLine.get(); }

private:
    std::unique_ptr<PtyPair> FLine;
    std::vector<std::unique_ptr<PtyPair>> FOthers;
};

} // namespace tonvale::testing
