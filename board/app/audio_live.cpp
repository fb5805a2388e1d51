#include "board/app/audio_live.h"

#include "board/decoder/audio_filter.h"
#include "board/decoder/board.h"
#include "board/decoder/response.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>
#include <vector>

namespace tonvale::board {

namespace {

constexpr int TickMs = 10;

// A FIFO and nothing else, opened without waiting for its other end.
int OpenFifo(const std::string& Path, int Mode) {
    const int Fd = ::open(Path.c_str(), Mode | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat Info {};
    if (Fd >= 0 && (::fstat(Fd, &Info) != 0 || !S_ISFIFO(Info.st_mode))) {
        ::close(Fd);
        errno = EINVAL;
        return -1;
    }
    return Fd;
}

int Fail(const std::string& What) {
    std::fprintf(stderr, "tonvale-board: %s: %s\n", What.c_str(), std::strerror(errno));
    return 1;
}

bool ChangesTheSound(const std::vector<TBoardEvent>& Events) {
    for (const TBoardEvent& Event : Events)
        if (std::holds_alternative<TBandEvent>(Event) || std::holds_alternative<TMuteEvent>(Event))
            return true;
    return false;
}

} // namespace

int RunLive(TBoardLine& Line, int StopFd, const std::string& SinkFifo,
            const std::string& SourceFifo) {
    // The source's end first: opening a FIFO for writing needs a reader,
    // which the audio server holds once its pipe source is loaded.
    const int Sink = OpenFifo(SinkFifo, O_RDONLY);
    if (Sink < 0)
        return Fail("cannot read the FIFO " + SinkFifo);
    const int Source = OpenFifo(SourceFifo, O_WRONLY);
    if (Source < 0)
        return Fail("cannot write the FIFO " + SourceFifo);
    TBoard Board;
    TAudioFilter Filter(Board.State());
    std::string Bytes;
    std::vector<float> Block;
    std::size_t Pending = 0; // bytes of a sample the sink has begun
    const auto Start = std::chrono::steady_clock::now();
    std::uint64_t Played = 0;
    pollfd Waits[3] = {{Line.Descriptor(), POLLIN, 0},
                       {StopFd, POLLIN, 0},
                       {Line.PeerWatchDescriptor(), POLLIN, 0}};
    for (;;) {
        const int Ready = ::poll(Waits, 3, TickMs);
        if (Ready < 0 && errno != EINTR)
            return Fail("poll");
        if (Ready > 0 && Waits[1].revents != 0)
            return 0;
        if (Ready > 0 && Waits[2].revents != 0)
            Line.HandlePeerWatch();
        if (Ready > 0 && Waits[0].revents != 0) {
            const TBoardLine::EReadResult Result = Line.Read(Bytes);
            if (Result == TBoardLine::EReadResult::Closed) {
                std::fprintf(stderr, "tonvale-board: %s has gone\n", Line.PeerPath().c_str());
                return 1;
            }
            if (Result == TBoardLine::EReadResult::Data && ChangesTheSound(Board.Feed(Bytes)))
                Filter = TAudioFilter(Board.State());
        }
        // As many samples as the clock says are due, no more: the board's pace.
        const auto Elapsed = std::chrono::steady_clock::now() - Start;
        const auto Due =
            std::uint64_t(std::chrono::duration<double>(Elapsed).count() * SampleRateHz);
        if (Due <= Played)
            continue;
        Block.resize(std::size_t(Due - Played));
        auto* Into = reinterpret_cast<char*>(Block.data());
        const ssize_t Got = ::read(Sink, Into + Pending, Block.size() * sizeof(float) - Pending);
        if (Got < 0 && errno != EAGAIN && errno != EINTR)
            return Fail("cannot read the FIFO " + SinkFifo);
        const std::size_t Have = Pending + std::size_t(Got > 0 ? Got : 0);
        const std::size_t Samples = Have / sizeof(float);
        Pending = Have % sizeof(float);
        // Nothing played yet: the clock goes on, as a converter's would.
        Played = Due;
        if (Samples == 0)
            continue;
        Filter.Process(std::span<float>(Block.data(), Samples));
        // A source that reads no more loses what it did not take, as an
        // input that overruns.
        if (::write(Source, Into, Samples * sizeof(float)) < 0 && errno != EAGAIN)
            return Fail("cannot write the FIFO " + SourceFifo);
        std::memmove(Into, Into + Samples * sizeof(float), Pending);
    }
}

} // namespace tonvale::board
