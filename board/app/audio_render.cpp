#include "board/app/audio_render.h"

#include "board/app/serve_line.h"
#include "board/decoder/audio_filter.h"
#include "board/decoder/board.h"
#include "board/decoder/response.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sndfile.h>
#include <unistd.h>
#include <vector>

namespace tonvale::board {

namespace {

// The program has let go once its side stayed closed and quiet this long.
constexpr int LetGoQuietMs = 300;
constexpr sf_count_t BlockFrames = 4096;

struct TSoundFileCloser {
    void operator()(SNDFILE* File) const { sf_close(File); }
};
using TSoundFile = std::unique_ptr<SNDFILE, TSoundFileCloser>;

std::string SoundError(const std::string& What, const std::string& Path, SNDFILE* File) {
    return What + " " + Path + ": " + sf_strerror(File);
}

// A temporary file beside Path, made exclusively; its name in Temporary.
int OpenBeside(const std::string& Path, std::string& Temporary) {
    Temporary = Path + ".XXXXXX";
    return ::mkstemp(Temporary.data());
}

} // namespace

std::optional<TBoardState> ServeUntilLetGo(TBoardLine& Line, int StopFd, std::string& Error) {
    TBoard Board;
    const EServeEnd End = ServeLine(
        Line, StopFd,
        {.Bytes = [&](const std::string& Bytes) { Board.Feed(Bytes); },
         .QuietMs = [&] { return Line.PeerEverOpened() && !Line.PeerOpen() ? LetGoQuietMs : -1; },
         .Quiet = [] { return true; }},
        Error);
    switch (End) {
    case EServeEnd::Quiet:
        return Board.State();
    case EServeEnd::Stopped:
        Error = "stopped before the program let go of the line";
        break;
    case EServeEnd::Gone:
        Error = Line.PeerPath() + " has gone";
        break;
    case EServeEnd::Failed:
        break;
    }
    return std::nullopt;
}

bool RenderFile(const TBoardState& State, const std::string& In, const std::string& Out,
                std::string& Error) {
    SF_INFO InInfo{};
    const TSoundFile Source(sf_open(In.c_str(), SFM_READ, &InInfo));
    if (!Source) {
        Error = SoundError("cannot read", In, nullptr);
        return false;
    }
    if (InInfo.samplerate != int(SampleRateHz)) {
        Error = In + " is at " + std::to_string(InInfo.samplerate) + " Hz; the board runs at " +
                std::to_string(int(SampleRateHz)) + " Hz";
        return false;
    }
    std::string Temporary;
    const int Fd = OpenBeside(Out, Temporary);
    if (Fd < 0) {
        Error = "cannot write beside " + Out + ": " + std::strerror(errno);
        return false;
    }
    SF_INFO OutInfo{};
    OutInfo.samplerate = InInfo.samplerate;
    OutInfo.channels = InInfo.channels;
    OutInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    TSoundFile Target(sf_open_fd(Fd, SFM_WRITE, &OutInfo, SF_TRUE));
    bool Good = Target != nullptr;
    if (!Good) {
        Error = SoundError("cannot write", Temporary, nullptr);
        ::close(Fd);
    }

    const auto Channels = std::size_t(InInfo.channels);
    std::vector<TAudioFilter> Filters(Channels, TAudioFilter(State));
    std::vector<float> Frames(std::size_t(BlockFrames) * Channels), Channel(BlockFrames);
    while (Good) {
        const sf_count_t Read = sf_readf_float(Source.get(), Frames.data(), BlockFrames);
        if (Read <= 0)
            break;
        const auto Count = std::size_t(Read);
        for (std::size_t C = 0; C < Channels; ++C) {
            for (std::size_t N = 0; N < Count; ++N)
                Channel[N] = Frames[N * Channels + C];
            Filters[C].Process(std::span<float>(Channel.data(), Count));
            for (std::size_t N = 0; N < Count; ++N)
                Frames[N * Channels + C] = Channel[N];
        }
        if (sf_writef_float(Target.get(), Frames.data(), Read) != Read) {
            Error = SoundError("cannot write", Temporary, Target.get());
            Good = false;
        }
    }
    if (Good && sf_error(Source.get()) != SF_ERR_NO_ERROR) {
        Error = SoundError("cannot read", In, Source.get());
        Good = false;
    }
    if (Good) {
        sf_write_sync(Target.get());
        Good = sf_close(Target.release()) == 0;
        if (!Good)
            Error = "cannot finish " + Temporary;
    }
    if (Good && ::rename(Temporary.c_str(), Out.c_str()) != 0) {
        Error = "cannot name " + Out + ": " + std::strerror(errno);
        Good = false;
    }
    if (!Good)
        ::unlink(Temporary.c_str());
    return Good;
}

} // namespace tonvale::board
