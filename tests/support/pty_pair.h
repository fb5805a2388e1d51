#pragma once

// Pseudo-terminals as serial lines for tests. A PtyPair is one line: the test
// holds the master end and plays the board; the port code opens the slave by
// its path. ComEnvironment points all nine TONVALE_COMn at paths the test
// chooses, so that no real serial device of the machine is ever opened.

#include "device/byte_string.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace tonvale::testing {

// A path that never names a device.
inline const std::string NoDevicePath = "/nonexistent/ttyTONVALE";

// Sets TONVALE_COM1..TONVALE_COM9: the ports given point at their paths, every
// other one at NoDevicePath. Restores the previous values when destroyed.
class ComEnvironment {
public:
    explicit ComEnvironment(std::initializer_list<std::pair<int, std::string>> Ports = {}) {
        for (int N = 1; N <= 9; ++N) {
            const char* Old = std::getenv(Name(N).c_str());
            FSaved[N - 1] = Old ? std::optional<std::string>(Old) : std::nullopt;
            Point(N, NoDevicePath);
        }
        for (const auto& [N, Path] : Ports)
            Point(N, Path);
    }
    ~ComEnvironment() {
        for (int N = 1; N <= 9; ++N) {
            if (FSaved[N - 1])
                ::setenv(Name(N).c_str(), FSaved[N - 1]->c_str(), 1);
            else
                ::unsetenv(Name(N).c_str());
        }
    }
    ComEnvironment(const ComEnvironment&) = delete;
    ComEnvironment& operator=(const ComEnvironment&) = delete;

    // Port N (1..9) resolves to Path from now on; an empty Path means no device.
    void Point(int N, const std::string& Path) { ::setenv(Name(N).c_str(), Path.c_str(), 1); }

private:
    static std::string Name(int N) { return "TONVALE_COM" + std::to_string(N); }

    std::array<std::optional<std::string>, 9> FSaved;
};

// One pseudo-terminal. The slave keeps the driver's default settings until the
// code under test configures it; the pair also holds a slave descriptor of its
// own, so the line stays up while the port code opens and closes it.
class PtyPair {
public:
    PtyPair() {
        std::array<char, 256> Path{};
        if (::openpty(&FMaster, &FSlave, Path.data(), nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        FSlavePath = Path.data();
        ::fcntl(FMaster, F_SETFD, FD_CLOEXEC);
        ::fcntl(FSlave, F_SETFD, FD_CLOEXEC);
        ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        CloseMaster();
        if (FSlave >= 0)
            ::close(FSlave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& SlavePath() const { return FSlavePath; }
    int Master() const { return FMaster; }

    // The peer vanishes, as when a USB adapter is pulled.
    void CloseMaster() {
        if (FMaster >= 0)
            ::close(FMaster);
        FMaster = -1;
    }

    // Sends Bytes as the board would; true once all of them are in the line.
    bool Write(const ByteString& Bytes,
               std::chrono::milliseconds Timeout = std::chrono::milliseconds(2000)) {
        std::size_t Done = 0;
        const auto Deadline = std::chrono::steady_clock::now() + Timeout;
        while (Done < Bytes.size()) {
            const ssize_t N = ::write(FMaster, Bytes.data() + Done, Bytes.size() - Done);
            if (N > 0)
                Done += static_cast<std::size_t>(N);
            else if (N < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            else if (!WaitFor(POLLOUT, Deadline))
                return false;
        }
        return true;
    }

    // Reads until Count bytes have arrived or Timeout has passed.
    ByteString Read(std::size_t Count,
                    std::chrono::milliseconds Timeout = std::chrono::milliseconds(2000)) {
        ByteString Got;
        const auto Deadline = std::chrono::steady_clock::now() + Timeout;
        while (Got.size() < Count) {
            std::array<char, 4096> Buffer;
            const ssize_t N = ::read(FMaster, Buffer.data(), Buffer.size());
            if (N > 0)
                Got.append(Buffer.data(), static_cast<std::size_t>(N));
            else if (N < 0 && errno != EAGAIN && errno != EINTR)
                break;
            else if (!WaitFor(POLLIN, Deadline))
                break;
        }
        return Got;
    }

    // Everything the port code has sent so far, without waiting.
    ByteString ReadAvailable() {
        return Read(static_cast<std::size_t>(-1), std::chrono::milliseconds(0));
    }

    // The slave's settings as the port code left them.
    termios SlaveSettings() const {
        termios T{};
        ::tcgetattr(FSlave, &T);
        return T;
    }

private:
    bool WaitFor(short Events, std::chrono::steady_clock::time_point Deadline) const {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
            Deadline - std::chrono::steady_clock::now());
        if (Left.count() <= 0)
            return false;
        pollfd P{FMaster, Events, 0};
        const int Ready = ::poll(&P, 1, static_cast<int>(Left.count()));
        return Ready > 0 || (Ready < 0 && errno == EINTR);
    }

    int FMaster = -1;
    int FSlave = -1;
    std::string FSlavePath;
};

} // namespace tonvale::testing
