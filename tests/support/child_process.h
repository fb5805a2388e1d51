#pragma once

// Programs run by the tests as a user runs them: a child process with the
// environment given, its output read line by line or collected at the end,
// and an X server of its own.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace tonvale::testing {

// The test's own environment, for a child that runs in it.
inline std::vector<std::string> InheritedEnvironment() {
    std::vector<std::string> All;
    for (char** Entry = environ; *Entry != nullptr; ++Entry)
        All.emplace_back(*Entry);
    return All;
}

inline std::optional<std::string> FindProgram(const std::string& Name) {
    const char* Path = std::getenv("PATH");
    std::string Dirs = Path ? Path : "/usr/bin:/bin";
    for (std::size_t Start = 0; Start <= Dirs.size();) {
        const std::size_t End = std::min(Dirs.find(':', Start), Dirs.size());
        const std::filesystem::path Candidate =
            std::filesystem::path(Dirs.substr(Start, End - Start)) / Name;
        if (::access(Candidate.c_str(), X_OK) == 0)
            return Candidate.string();
        Start = End + 1;
    }
    return std::nullopt;
}

// A child process with the environment given. Its standard output comes
// through one pipe, its standard error too unless it is left to the test's.
// Killed, if still running, when the object goes.
class TChild {
public:
    enum class EErrors { InOutput, Apart };

    TChild(std::vector<std::string> Args, std::vector<std::string> Environment,
           EErrors Errors = EErrors::InOutput)
        : FCommand(CommandText(Args)) {
        int Pipe[2];
        if (::pipe2(Pipe, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
        if (Errors == EErrors::InOutput)
            posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
        std::vector<char*> Argv;
        for (std::string& A : Args)
            Argv.push_back(A.data());
        Argv.push_back(nullptr);
        std::vector<char*> Envp;
        for (std::string& E : Environment)
            Envp.push_back(E.data());
        Envp.push_back(nullptr);
        if (::posix_spawn(&FPid, Argv[0], &Actions, nullptr, Argv.data(), Envp.data()) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        ::close(Pipe[1]);
        FOut = Pipe[0];
    }
    ~TChild() {
        Kill();
        if (FOut >= 0)
            ::close(FOut);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Started() const { return FPid > 0; }
    pid_t Pid() const { return FPid; }
    // The program's file name and its arguments, for a message about it.
    const std::string& Command() const { return FCommand; }
    // Only while it runs: once waited for, its pid is -1, which kill() takes
    // as every process there is.
    void Signal(int Number) {
        if (FPid > 0)
            ::kill(FPid, Number);
    }

    // The wait status, or nullopt if it has not ended within the guard time
    // (or never started). Its own pid only: -1 would take any child's.
    std::optional<int> Wait(int GuardMs = 10000) {
        const auto Deadline = DeadlineIn(GuardMs);
        while (FPid > 0) {
            int Status = 0;
            const pid_t Done = ::waitpid(FPid, &Status, WNOHANG);
            if (Done == FPid) {
                FPid = -1;
                FStatus = Status;
                break;
            }
            if (Done < 0 && errno != EINTR)
                break;
            if (TClock::now() >= Deadline)
                return std::nullopt;
            ::usleep(10000);
        }
        return FStatus;
    }

    // Kills it if it still runs and reaps it: SIGKILL cannot be held off, so
    // this wait ends.
    void Kill() {
        if (FPid <= 0)
            return;
        ::kill(FPid, SIGKILL);
        int Status = 0;
        while (::waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
        }
        FPid = -1;
        FStatus = Status;
    }

    // As Wait, but a child still running at the guard time is killed, so
    // that Output() can be read after either answer.
    std::optional<int> WaitOrKill(int GuardMs = 10000) {
        const auto Status = Wait(GuardMs);
        if (!Status)
            Kill();
        return Status;
    }

    // The next line of output, without its line end; nullopt once the
    // output has ended, or when no line comes within the guard time (the
    // test then fails rather than hangs).
    std::optional<std::string> ReadLine(int GuardMs = 10000) {
        const auto Deadline = DeadlineIn(GuardMs);
        for (;;) {
            const auto End = FBuffer.find('\n');
            if (End != std::string::npos) {
                std::string Line = FBuffer.substr(0, End);
                FBuffer.erase(0, End + 1);
                return Line;
            }
            if (!ReadBefore(Deadline))
                return std::nullopt;
        }
    }

    // Waits until what it wrote (past the lines that ReadLine took) holds
    // Text; false after the guard time or when it ended without writing it.
    bool WaitForOutput(const std::string& Text, int GuardMs = 10000) {
        const auto Deadline = DeadlineIn(GuardMs);
        while (FBuffer.find(Text) == std::string::npos)
            if (!ReadBefore(Deadline))
                return false;
        return true;
    }

    // The wait status once it has ended, however long that takes: for a
    // bench that times the child to its end.
    int WaitToEnd() {
        if (FPid > 0) {
            int Status = 0;
            while (::waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
            }
            FPid = -1;
            FStatus = Status;
        }
        return FStatus.value_or(-1);
    }

    // Everything it wrote that no ReadLine took, once it has ended. Bounded
    // by the guard time all the same: a child that still runs, or one of its
    // own children, may hold the pipe open long after, and a message about a
    // failure must not turn it into a hang.
    std::string Output(int GuardMs = 10000) {
        const auto Deadline = DeadlineIn(GuardMs);
        while (ReadBefore(Deadline)) {
        }
        return std::exchange(FBuffer, {});
    }

private:
    using TClock = std::chrono::steady_clock;

    static TClock::time_point DeadlineIn(int GuardMs) {
        return TClock::now() + std::chrono::milliseconds(GuardMs);
    }

    static std::string CommandText(const std::vector<std::string>& Args) {
        std::string Text;
        for (const std::string& Arg : Args)
            Text += (Text.empty() ? std::filesystem::path(Arg).filename().string() : " " + Arg);
        return Text;
    }

    // Reads what comes before Deadline; false once it has passed or the
    // output has ended.
    bool ReadBefore(TClock::time_point Deadline) {
        while (FOut >= 0) {
            const auto Left =
                std::chrono::ceil<std::chrono::milliseconds>(Deadline - TClock::now()).count();
            if (Left <= 0)
                return false;
            pollfd Ready{FOut, POLLIN, 0};
            const int Polled = ::poll(&Ready, 1, static_cast<int>(Left));
            if (Polled < 0 && errno == EINTR)
                continue;
            return Polled > 0 && ReadSome();
        }
        return false;
    }

    // False at the end of the output.
    bool ReadSome() {
        char Chunk[512];
        ssize_t Count;
        while ((Count = ::read(FOut, Chunk, sizeof Chunk)) < 0 && errno == EINTR) {
        }
        if (Count <= 0)
            return false;
        FBuffer.append(Chunk, std::size_t(Count));
        return true;
    }

    std::string FCommand;
    pid_t FPid = -1;
    std::optional<int> FStatus; // once reaped
    int FOut = -1;
    std::string FBuffer; // read, and not yet taken by ReadLine or Output
};

// An X server of its own, on a display number it picks itself.
class TXServer {
public:
    explicit TXServer(const std::string& Xvfb) {
        int Pipe[2];
        if (::pipe(Pipe) != 0)
            return;
        const std::string Fd = std::to_string(Pipe[1]);
        FServer.emplace(std::vector<std::string>{Xvfb, "-displayfd", Fd, "-ac", "-nolisten", "tcp",
                                                 "-screen", "0", "1280x800x24"},
                        std::vector<std::string>{});
        ::close(Pipe[1]);
        pollfd Wait{Pipe[0], POLLIN, 0};
        char Number[16] = {};
        if (::poll(&Wait, 1, 10000) > 0 && ::read(Pipe[0], Number, sizeof Number - 1) > 0)
            FDisplay = ":" + std::string(Number, std::strcspn(Number, "\n"));
        ::close(Pipe[0]);
    }

    const std::string& Display() const { return FDisplay; }

private:
    std::optional<TChild> FServer;
    std::string FDisplay;
};

} // namespace tonvale::testing
