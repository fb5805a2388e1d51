#pragma once

// The far end of a serial line for the benches: a pseudo-terminal's master
// read at a fixed rate, as a UART puts bytes on the wire, and decoded by the
// virtual board, with the time at which each byte and event arrived.

#include "board/decoder/board.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace tonvale::bench {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;

// Takes the line's bytes at Rate bytes a second and no faster: a wire that
// has nothing to carry banks no time for later. Every chunk and every event
// that the board decodes gets the time at which it arrived.
class LineReader {
public:
    LineReader(int Master, double Rate) : FMaster(Master), FRate(Rate) {
        FThread = std::thread([this] { Run(); });
    }
    ~LineReader() {
        FStop = true;
        FThread.join();
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    std::size_t Total() const {
        std::lock_guard Lock(FMutex);
        return FTotal;
    }
    std::size_t Bands() const {
        std::lock_guard Lock(FMutex);
        return FBandTimes.size();
    }
    std::size_t Errors() const {
        std::lock_guard Lock(FMutex);
        return FErrors;
    }
    std::vector<TimePoint> BandTimes() const {
        std::lock_guard Lock(FMutex);
        return FBandTimes;
    }
    std::vector<TimePoint> MuteTimes() const {
        std::lock_guard Lock(FMutex);
        return FMuteTimes;
    }
    TimePoint LastArrival() const {
        std::lock_guard Lock(FMutex);
        return FChunks.empty() ? TimePoint{} : FChunks.back().At;
    }
    // When the byte with this index (from 0) arrived; nullopt if not yet.
    std::optional<TimePoint> ArrivalOf(std::size_t Index) const {
        std::lock_guard Lock(FMutex);
        const auto Found =
            std::upper_bound(FChunks.begin(), FChunks.end(), Index,
                             [](std::size_t I, const Chunk& C) { return I < C.End; });
        return Found == FChunks.end() ? std::nullopt : std::optional(Found->At);
    }
    // The longest stretch without a byte to carry that began in [From, To).
    Clock::duration LongestIdle(TimePoint From, TimePoint To) const {
        std::lock_guard Lock(FMutex);
        Clock::duration Longest{};
        for (const auto& [Start, End] : FIdle)
            if (Start >= From && Start < To)
                Longest = std::max(Longest, End - Start);
        return Longest;
    }
    // Bytes that arrived in [From, To).
    std::size_t BytesBetween(TimePoint From, TimePoint To) const {
        std::lock_guard Lock(FMutex);
        std::size_t Bytes = 0;
        std::size_t Before = 0;
        for (const Chunk& C : FChunks) {
            if (C.At >= From && C.At < To)
                Bytes += C.End - Before;
            Before = C.End;
        }
        return Bytes;
    }

private:
    struct Chunk {
        TimePoint At;
        std::size_t End; // bytes read up to and with this chunk
    };

    void Run() {
        std::array<char, 4096> Buffer;
        double Credit = 0; // bytes the wire has carried and we have not read
        TimePoint Last = Clock::now();
        std::optional<TimePoint> DrySince;
        while (!FStop) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const TimePoint Now = Clock::now();
            Credit += std::chrono::duration<double>(Now - Last).count() * FRate;
            Last = Now;
            const auto Want = std::min(static_cast<std::size_t>(Credit), Buffer.size());
            if (Want == 0)
                continue;
            const ssize_t N = ::read(FMaster, Buffer.data(), Want);
            const std::size_t Got = N > 0 ? static_cast<std::size_t>(N) : 0;
            Credit -= static_cast<double>(Got);
            if (Got > 0)
                Record(Now, std::string_view(Buffer.data(), Got));
            if (Got < Want) {
                Credit = std::min(Credit, 1.0); // the wire ran dry
                if (!DrySince)
                    DrySince = Now;
            } else if (DrySince) {
                std::lock_guard Lock(FMutex);
                FIdle.emplace_back(*DrySince, Now);
                DrySince.reset();
            }
        }
    }

    void Record(TimePoint Now, std::string_view Bytes) {
        const std::vector<board::TBoardEvent> Events = FBoard.Feed(Bytes);
        std::lock_guard Lock(FMutex);
        FTotal += Bytes.size();
        FChunks.push_back({Now, FTotal});
        for (const board::TBoardEvent& E : Events) {
            if (std::holds_alternative<board::TBandEvent>(E))
                FBandTimes.push_back(Now);
            else if (std::holds_alternative<board::TMuteEvent>(E))
                FMuteTimes.push_back(Now);
            else if (std::holds_alternative<board::TErrorEvent>(E))
                ++FErrors;
        }
    }

    int FMaster;
    double FRate;
    board::TBoard FBoard; // only the reader thread touches it
    mutable std::mutex FMutex;
    std::size_t FTotal = 0;
    std::size_t FErrors = 0;
    std::vector<Chunk> FChunks;
    std::vector<TimePoint> FBandTimes;
    std::vector<TimePoint> FMuteTimes;
    std::vector<std::pair<TimePoint, TimePoint>> FIdle; // the wire had nothing to carry
    std::atomic<bool> FStop = false;
    std::thread FThread;
};

} // namespace tonvale::bench
