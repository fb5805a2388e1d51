#pragma once

// The real tonvale-board as a child process: its standard output read line by
// line, signals sent, its exit status collected.

#include <cerrno>
#include <csignal>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tonvale::board::testing {

class TBoardProcess {
public:
    enum class EErrors { Apart, InOutput };

    // With EErrors::InOutput, standard error comes through ReadLine as well.
    explicit TBoardProcess(const std::vector<std::string>& Args, EErrors Errors = EErrors::Apart) {
        int Pipe[2];
        if (::pipe(Pipe) != 0)
            return;
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
        if (Errors == EErrors::InOutput)
            posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
        std::vector<std::string> All{TONVALE_BOARD_EXE};
        All.insert(All.end(), Args.begin(), Args.end());
        std::vector<char*> Argv;
        for (std::string& A : All)
            Argv.push_back(A.data());
        Argv.push_back(nullptr);
        if (::posix_spawn(&FPid, TONVALE_BOARD_EXE, &Actions, nullptr, Argv.data(), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        ::close(Pipe[1]);
        FOut = Pipe[0];
    }

    ~TBoardProcess() {
        if (FPid > 0) {
            ::kill(FPid, SIGKILL);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FOut >= 0)
            ::close(FOut);
    }

    TBoardProcess(const TBoardProcess&) = delete;
    TBoardProcess& operator=(const TBoardProcess&) = delete;

    bool Started() const { return FPid > 0; }

    // The next line of standard output, or nothing if none comes within the
    // guard time (the test then fails rather than hangs) or output ended.
    std::optional<std::string> ReadLine(int GuardMs = 10000) {
        for (;;) {
            const auto End = FBuffer.find('\n');
            if (End != std::string::npos) {
                std::string Line = FBuffer.substr(0, End);
                FBuffer.erase(0, End + 1);
                return Line;
            }
            pollfd Wait{FOut, POLLIN, 0};
            if (::poll(&Wait, 1, GuardMs) <= 0)
                return std::nullopt;
            char Chunk[512];
            const ssize_t Count = ::read(FOut, Chunk, sizeof Chunk);
            if (Count <= 0)
                return std::nullopt;
            FBuffer.append(Chunk, std::size_t(Count));
        }
    }

    void Signal(int Number) { ::kill(FPid, Number); }

    // The raw wait status once the process has ended.
    int Wait() {
        int Status = 0;
        while (::waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
        }
        FPid = -1;
        return Status;
    }

private:
    pid_t FPid = -1;
    int FOut = -1;
    std::string FBuffer;
};

} // namespace tonvale::board::testing
