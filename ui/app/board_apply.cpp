#include "ui/app/board_apply.h"

#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "dsp/equalizer_numbers.h"
#include "ui/app/console.h"
#include "ui/boards/board_place.h"
#include "ui/boards/identify_pulses.h"
#include "ui/boards/most_boost.h"
#include "ui/line/line_status.h"
#include "ui/presets/board_start.h"
#include "ui/presets/start_gains.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace tonvale {
namespace {

struct TApplyText {
    Q_DECLARE_TR_FUNCTIONS(BoardApply)
};

constexpr int Applied = 0;
constexpr int NotApplied = 1;

int Failed(const QString& Text) {
    PrintLine(stderr, Text);
    return NotApplied;
}

TBandGains BandGains(const TPresetGains& Gains) {
    return {GainOfTenths(Gains[0]), GainOfTenths(Gains[1]), GainOfTenths(Gains[2])};
}

// What the line did with the start-up, once it was not all it should be.
QString LineTrouble(const TFPGACOMBase& Link) {
    const TLineStatus& Status = Link.Status();
    const QString Port = PortName(Status);
    const QString Reason = ReasonText(Status);
    const TFPGACOMBase::TSendCount& Sent = Link.Sent();
    const QString What =
        Sent.Taken < Sent.Given
            ? TApplyText::tr("%1 of the %2 bytes of the start-up went to the driver, the rest "
                             "was not sent")
                  .arg(Sent.Taken)
                  .arg(Sent.Given)
            : TApplyText::tr("all %1 bytes of the start-up went to the driver, which did not "
                             "hand them all to the line")
                  .arg(Sent.Given);
    if (Status.State == ELineState::Stalled)
        return TApplyText::tr("%1 is not taking data (%2): %3.").arg(Port, Reason, What);
    return TApplyText::tr("%1 went away (%2): %3.").arg(Port, Reason, What);
}

} // namespace

// The named board (--board), or the one the port's device is.
std::optional<TBoardRecord> BoardOfStart(const TStartOptions& Start) {
    const TBoardBook Book = TBoardBook::Load();
    const TBoardRecord* Board = Start.Board.isEmpty()
                                    ? BoardOnPort(Book, static_cast<std::uint8_t>(Start.Port))
                                    : Book.Find(Start.Board);
    if (Board == nullptr)
        return std::nullopt;
    return *Board;
}

// "the board on COM3", or "the board Kitchen on COM3".
QString BoardText(const std::optional<TBoardRecord>& Board, const TLineStatus& Status) {
    return Board ? TApplyText::tr("the board %1 on %2").arg(Board->Name, PortName(Status))
                 : TApplyText::tr("the board on %1").arg(PortName(Status));
}

// The user's own book learns what its board was sent; a system-wide copy
// ($TONVALE_BOARDS, for a service) is only read.
void KeepSent(const TBoardRecord& Board, const TPresetGains& Gains, bool Muted, std::uint8_t Port) {
    if (!qEnvironmentVariableIsEmpty("TONVALE_BOARDS"))
        return;
    const TSaveResult Kept = ChangeBoard(Board.Name, [&](TBoardRecord& Record) {
        Record.Gains = Gains;
        Record.Muted = Muted;
        Record.LastPort = Port;
    });
    if (!Kept)
        PrintLine(
            stderr,
            TApplyText::tr("%1's last gains could not be kept: %2").arg(Board.Name, Kept.Error()));
}

int ApplyToBoard(const TStartOptions& Start) {
    const auto Board = BoardOfStart(Start);
    const TStartGains Named = ReadStartGains(Start.PresetPath, Start.FitPath,
                                             Board ? Board->MostBoostTenths : MaxGainTenths);
    if (!Named.Refusal.isEmpty())
        return Failed(Named.Refusal);
    if (!Named.FitReport.isEmpty())
        PrintText(stdout, Named.FitReport);
    if (!Board && Start.OnlyKnown) {
        PrintLine(stdout, TApplyText::tr("the device on %1 is no named board; nothing was sent")
                              .arg(QString::fromStdString(
                                  ComPortName(static_cast<std::uint8_t>(Start.Port)))));
        return Applied;
    }
    TPresetGains Gains = Named.Gains.value_or(TPresetGains{});
    bool Muted = Start.Mute;
    if (Board && !Named.Gains) {
        const TBoardStart Own = BoardStartState(*Board, true);
        if (!Own.Refusal.isEmpty())
            return Failed(Own.Refusal);
        Gains = Own.Gains.value_or(TPresetGains{});
        Muted = Muted || Own.Muted;
    }
    if (Board) {
        QStringList Held;
        Gains = HoldAtMostBoost(Gains, Board->MostBoostTenths, Board->Name, Held);
        for (const QString& Line : Held)
            PrintLine(stderr, Line);
    }
    TFPGACOMBase Link;
    if (!Link.Open(static_cast<std::uint8_t>(Start.Port)))
        return Failed(PortProblemText(Link.Status()));
    TFPGADAP Dap(Link);
    Dap.SetAddress(DapAddress);
    TEqualizerSession Session(Link, Dap);
    Session.StartUp(BandGains(Gains), Muted);
    if (!Link.Drain())
        return Failed(LineTrouble(Link));
    if (HasReason(Link.Status()))
        return Failed(PortProblemText(Link.Status()));
    if (Board)
        KeepSent(*Board, Gains, Muted, Link.Status().Port);
    PrintLine(stdout, TApplyText::tr("%1 is set up").arg(BoardText(Board, Link.Status())));
    return Applied;
}

int IdentifyBoard(const TStartOptions& Start) {
    const auto Board = BoardOfStart(Start);
    TFPGACOMBase Link;
    if (!Link.Open(static_cast<std::uint8_t>(Start.Port)))
        return Failed(PortProblemText(Link.Status()));
    TFPGADAP Dap(Link);
    Dap.SetAddress(DapAddress);
    for (int Pulse = 0; Pulse < IdentifyPulses * 2; ++Pulse) {
        Dap.SetMute(Pulse % 2 == 0);
        if (!Link.Drain())
            return Failed(LineTrouble(Link));
        std::this_thread::sleep_for(IdentifyPause);
    }
    Dap.SetMute(Board && Board->Muted);
    if (!Link.Drain())
        return Failed(LineTrouble(Link));
    PrintLine(
        stdout,
        TApplyText::tr("%1 pulsed its mute three times").arg(BoardText(Board, Link.Status())));
    return Applied;
}

} // namespace tonvale
