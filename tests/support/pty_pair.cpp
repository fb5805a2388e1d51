/*
 * Points the TONVALE_COMn variables at paths of a test's choosing and plays the far end of a
 * serial line through a pseudo-terminal. ComEnvironment changes the environment of the whole
 * process and puts it back when destroyed. PtyPair's Write and Read work on the non-blocking
 * master and share WaitFor, which sleeps until the master is ready or their common deadline has
 * passed.
 */
#include "support/pty_pair.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace tonvale::testing {

// Each old value is saved before it is overwritten, and the given ports come last so that they
// replace the defaults.
ComEnvironment::ComEnvironment(std::initializer_list<std::pair<int, std::string>> Ports) {
    for (int N = FirstComPort; N <= LastComPort; ++N) {
        const char* Old = std::getenv(ComVariable(N).c_str());
        FSaved[N - 1] = Old ? std::optional<std::string>(Old) : std::nullopt;
        Point(N, NoPortValue(N));
    }
    for (const auto& [N, Path] : Ports)
        Point(N, Path);
}

ComEnvironment::~ComEnvironment() {
    for (int N = FirstComPort; N <= LastComPort; ++N) {
        // A variable that was unset is removed again, not left empty.
        if (FSaved[N - 1])
            ::setenv(ComVariable(N).c_str(), FSaved[N - 1]->c_str(), 1);
        else
            ::unsetenv(ComVariable(N).c_str());
    }
}

void ComEnvironment::Point(int N, const std::string& Path) {
    ::setenv(ComVariable(N).c_str(), Path.c_str(), 1);
}

// The slave stays open here too, because on Linux reading a master whose slave is closed
// everywhere fails with EIO. Close-on-exec keeps both ends out of child processes.
PtyPair::PtyPair() {
    std::array<char, 256> Path{};
    if (::openpty(&FMaster, &FSlave, Path.data(), nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    FSlavePath = Path.data();
    ::fcntl(FMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(FSlave, F_SETFD, FD_CLOEXEC);
    ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    CloseMaster();
    if (FSlave >= 0)
        ::close(FSlave);
}

void PtyPair::CloseMaster() {
    if (FMaster >= 0)
        ::close(FMaster);
    // Lets the destructor call this again without closing a descriptor number that may since have
    // been reused.
    FMaster = -1;
}

// A write may take only part of the bytes, so Done marks where the next one starts. On false, some
// of them may already have gone out.
bool PtyPair::Write(const ByteString& Bytes, std::chrono::milliseconds Timeout) {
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

// Count is when to stop, not a limit: chunks of up to 4096 bytes are kept whole, so more may come
// back, or fewer after a timeout or error.
ByteString PtyPair::Read(std::size_t Count, std::chrono::milliseconds Timeout) {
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

ByteString PtyPair::ReadAvailable() {
    // The count is out of reach and the deadline has already passed, so reading ends at the first
    // moment nothing is waiting.
    return Read(static_cast<std::size_t>(-1), std::chrono::milliseconds(0));
}

termios PtyPair::SlaveSettings() const {
    termios T{};
    ::tcgetattr(FSlave, &T);
    return T;
}

bool PtyPair::WaitFor(short Events, std::chrono::steady_clock::time_point Deadline) const {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(
        Deadline - std::chrono::steady_clock::now());
    // Left is in whole milliseconds, so a remainder below one counts as expired.
    if (Left.count() <= 0)
        return false;
    pollfd P{FMaster, Events, 0};
    const int Ready = ::poll(&P, 1, static_cast<int>(Left.count()));
    // An interrupted poll counts as ready: the caller tries again and the deadline still holds.
    return Ready > 0 || (Ready < 0 && errno == EINTR);
}

} // namespace tonvale::testing
