#include "board/app/board_line.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace tonvale::board {

namespace {

class TFd {
public:
    explicit TFd(int Fd = -1) : FFd(Fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

std::string SystemError(const std::string& What) {
    return What + ": " + std::strerror(errno);
}

// Raw 8N1 at 115200: no echo, no line editing, no translation of any byte.
bool MakeRaw(int Fd) {
    termios Settings{};
    if (::tcgetattr(Fd, &Settings) != 0)
        return false;
    ::cfmakeraw(&Settings);
    Settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    Settings.c_cflag |= CS8 | CLOCAL | CREAD;
    Settings.c_cc[VMIN] = 1;
    Settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&Settings, B115200) != 0 || ::cfsetospeed(&Settings, B115200) != 0)
        return false;
    return ::tcsetattr(Fd, TCSANOW, &Settings) == 0;
}

bool MakeNonBlocking(int Fd) {
    const int Flags = ::fcntl(Fd, F_GETFL);
    return Flags >= 0 && ::fcntl(Fd, F_SETFL, Flags | O_NONBLOCK) == 0;
}

} // namespace

// The far side's opens and closes show as inotify events on its path, a
// program killed with SIGKILL included: the kernel closes its descriptors.
TBoardLine::TBoardLine(int Fd, int HeldPeerFd, std::string PeerPath)
    : FFd(Fd), FHeldPeerFd(HeldPeerFd), FPeerPath(std::move(PeerPath)) {
    if (FHeldPeerFd < 0)
        return;
    FPeerWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (FPeerWatch >= 0 &&
        ::inotify_add_watch(FPeerWatch, FPeerPath.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(FPeerWatch);
        FPeerWatch = -1;
    }
}

TBoardLine::~TBoardLine() {
    ::close(FFd);
    if (FHeldPeerFd >= 0)
        ::close(FHeldPeerFd);
    if (FPeerWatch >= 0)
        ::close(FPeerWatch);
}

void TBoardLine::HandlePeerWatch() {
    if (FPeerWatch < 0)
        return;
    bool Closed = false;
    alignas(inotify_event) char Buffer[4096];
    for (;;) {
        const ssize_t Count = ::read(FPeerWatch, Buffer, sizeof Buffer);
        if (Count <= 0)
            break;
        for (ssize_t At = 0; At < Count;) {
            const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
            if ((Event->mask & IN_OPEN) != 0) {
                ++FPeerOpeners;
                FPeerEverOpened = true;
            }
            if ((Event->mask & IN_CLOSE) != 0) {
                // An open we did not see (one made before the watch) may close.
                FPeerOpeners = FPeerOpeners > 0 ? FPeerOpeners - 1 : 0;
                Closed = true;
            }
            At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
        }
    }
    if (Closed && FPeerOpeners == 0)
        ::ioctl(FHeldPeerFd, TIOCNXCL);
}

std::unique_ptr<TBoardLine> TBoardLine::OpenPseudoTerminal(std::string& Error) {
    int MasterFd = -1;
    int SlaveFd = -1;
    if (::openpty(&MasterFd, &SlaveFd, nullptr, nullptr, nullptr) != 0) {
        Error = SystemError("cannot open a pseudo-terminal");
        return nullptr;
    }
    TFd Master(MasterFd);
    TFd Slave(SlaveFd);
    char Name[256];
    if (::ttyname_r(Slave.Get(), Name, sizeof Name) != 0) {
        Error = SystemError("cannot name the pseudo-terminal");
        return nullptr;
    }
    // The pair shares one set of line settings; raw keeps every byte as sent.
    if (!MakeRaw(Slave.Get()) || !MakeNonBlocking(Master.Get()) ||
        ::fcntl(Master.Get(), F_SETFD, FD_CLOEXEC) != 0 ||
        ::fcntl(Slave.Get(), F_SETFD, FD_CLOEXEC) != 0) {
        Error = SystemError("cannot set up the pseudo-terminal");
        return nullptr;
    }
    const int M = Master.Release();
    const int S = Slave.Release();
    return std::unique_ptr<TBoardLine>(new TBoardLine(M, S, Name));
}

std::unique_ptr<TBoardLine> TBoardLine::OpenPort(const std::string& Path, std::string& Error) {
    TFd Port(::open(Path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (Port.Get() < 0) {
        Error = SystemError("cannot open " + Path);
        return nullptr;
    }
    if (::flock(Port.Get(), LOCK_EX | LOCK_NB) != 0) {
        Error = errno == EWOULDBLOCK ? Path + " is in use" : SystemError("cannot lock " + Path);
        return nullptr;
    }
    if (::ioctl(Port.Get(), TIOCEXCL) != 0) {
        Error = SystemError("cannot claim " + Path);
        return nullptr;
    }
    if (!MakeRaw(Port.Get())) {
        Error = SystemError("cannot set " + Path + " to 115200 8N1");
        return nullptr;
    }
    return std::unique_ptr<TBoardLine>(new TBoardLine(Port.Release(), -1, Path));
}

TBoardLine::EReadResult TBoardLine::Read(std::string& Bytes) {
    char Buffer[4096];
    const ssize_t Count = ::read(FFd, Buffer, sizeof Buffer);
    if (Count > 0) {
        Bytes.assign(Buffer, static_cast<std::size_t>(Count));
        return EReadResult::Data;
    }
    Bytes.clear();
    if (Count < 0 && (errno == EAGAIN || errno == EINTR))
        return EReadResult::Nothing;
    return EReadResult::Closed;
}

} // namespace tonvale::board
