#pragma once

// What the POSIX backend's tests share: another process that holds something,
// a child that runs as the user nobody, the open descriptors of this process,
// and a port on a pseudo-terminal of the test's own.

#include "device/platform/serial_platform.h"
#include "device/simple232.h"
#include "support/pty_pair.h"
#include "support/scratch_files.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tonvale::testing {

inline std::size_t OpenDescriptors() {
    namespace fs = std::filesystem;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

inline std::optional<std::string> FileText(const std::string& Path) {
    std::ifstream In(Path);
    if (!In)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(In), {});
}

// Another process that takes something (a port, a lock) and keeps it until
// this object is destroyed; then it lets go (LetGo) and ends.
class OtherProcess {
public:
    explicit OtherProcess(
        const std::function<bool()>& Take, const std::function<void()>& LetGo = [] {}) {
        int Ready[2];
        int Release[2];
        if (::pipe2(Ready, O_CLOEXEC) != 0 || ::pipe2(Release, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2 failed");
        FPid = ::fork();
        if (FPid == 0) {
            ::close(Ready[0]);
            ::close(Release[1]);
            const char Took = Take() ? 'y' : 'n';
            [[maybe_unused]] auto Sent = ::write(Ready[1], &Took, 1);
            char Byte;
            [[maybe_unused]] auto Got = ::read(Release[0], &Byte, 1); // until released
            LetGo();
            ::_exit(0);
        }
        ::close(Ready[1]);
        ::close(Release[0]);
        FRelease = Release[1];
        char Took = 'n';
        FTook = ::read(Ready[0], &Took, 1) == 1 && Took == 'y';
        ::close(Ready[0]);
    }
    ~OtherProcess() {
        ::close(FRelease);
        int Status = 0;
        ::waitpid(FPid, &Status, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool Took() const { return FTook; }

private:
    pid_t FPid = -1;
    int FRelease = -1;
    bool FTook = false;
};

inline bool OpenThroughBackend(const std::string& Name) {
    return platform::SystemBackend().OpenPort(Name) != platform::InvalidPortHandle;
}

// The terminal's TIOCEXCL flag, read through any descriptor of it.
inline int ExclusiveFlag(int Fd) {
    int Mode = -1;
    ::ioctl(Fd, TIOCGEXCL, &Mode);
    return Mode;
}

// COM1 on a pseudo-terminal of the test's own, closed after each test.
class Exclusive : public ::testing::Test {
protected:
    void TearDown() override { CloseComPort(); }

    PtyPair Line;
    ComEnvironment Ports{{1, Line.SlavePath()}};
};

// What Run reports in a child process, once Become has made the child what
// it needs to be; Become returns why it could not, or nothing.
inline std::string RunInChild(const std::function<std::string()>& Become,
                              const std::function<std::string()>& Run) {
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0)
        return "pipe2 failed";
    const pid_t Child = ::fork();
    if (Child == 0) {
        ::close(Pipe[0]);
        std::string Report = Become();
        if (Report.empty())
            Report = Run();
        [[maybe_unused]] auto Sent = ::write(Pipe[1], Report.data(), Report.size());
        ::_exit(0);
    }
    ::close(Pipe[1]);
    std::string Report;
    char Buffer[512];
    for (ssize_t N; (N = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;)
        Report.append(Buffer, static_cast<std::size_t>(N));
    ::close(Pipe[0]);
    ::waitpid(Child, nullptr, 0);
    return Report;
}

// For RunInChild: the child becomes the user nobody, with no other groups.
inline std::string BecomeNobody() {
    const passwd* Nobody = ::getpwnam("nobody");
    if (Nobody == nullptr)
        return "no user nobody";
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody->pw_gid) != 0 ||
        ::setuid(Nobody->pw_uid) != 0)
        return "could not become nobody";
    return {};
}

// What a function run as the user "nobody" in a child process reports.
inline std::string ReportAsNobody(const std::function<std::string()>& Run) {
    return RunInChild(BecomeNobody, Run);
}

// Collects a child's failures for its report: each check that does not hold
// adds a line.
class ChildChecks {
public:
    void Expect(bool Holds, const std::string& What) {
        if (!Holds)
            FFailures += What + "\n";
    }
    const std::string& Failures() const { return FFailures; }

private:
    std::string FFailures;
};

} // namespace tonvale::testing
