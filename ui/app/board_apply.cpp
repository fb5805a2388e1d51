#include "ui/app/board_apply.h"

#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "dsp/equalizer_numbers.h"
#include "ui/app/console.h"
#include "ui/line/line_status.h"
#include "ui/presets/start_gains.h"

namespace tonvale {
namespace {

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
    const QString Reason = QString::fromStdString(Status.Reason);
    const TFPGACOMBase::TSendCount& Sent = Link.Sent();
    const QString What =
        Sent.Taken < Sent.Given
            ? QStringLiteral("%1 of the %2 bytes of the start-up went to the driver, the rest "
                             "was not sent")
                  .arg(Sent.Taken)
                  .arg(Sent.Given)
            : QStringLiteral("all %1 bytes of the start-up went to the driver, which did not "
                             "hand them all to the line")
                  .arg(Sent.Given);
    if (Status.State == ELineState::Stalled)
        return QStringLiteral("%1 is not taking data (%2): %3.").arg(Port, Reason, What);
    return QStringLiteral("%1 went away (%2): %3.").arg(Port, Reason, What);
}

} // namespace

int ApplyToBoard(const TStartOptions& Start) {
    const TStartGains Named = ReadStartGains(Start.PresetPath, Start.FitPath);
    if (!Named.Refusal.isEmpty())
        return Failed(Named.Refusal);
    if (!Named.FitReport.isEmpty())
        PrintText(stdout, Named.FitReport);
    const TPresetGains Gains = Named.Gains.value_or(TPresetGains{});
    TFPGACOMBase Link;
    if (!Link.Open(static_cast<std::uint8_t>(Start.Port)))
        return Failed(PortProblemText(Link.Status()));
    TFPGADAP Dap(Link);
    Dap.SetAddress(DapAddress);
    TEqualizerSession Session(Link, Dap);
    Session.StartUp(BandGains(Gains), Start.Mute);
    if (!Link.Drain())
        return Failed(LineTrouble(Link));
    if (!Link.Status().Reason.empty())
        return Failed(PortProblemText(Link.Status()));
    PrintLine(stdout, QStringLiteral("the board on %1 is set up").arg(PortName(Link.Status())));
    return Applied;
}

} // namespace tonvale
