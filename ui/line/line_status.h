#pragma once

// What the user is told about the serial line, by the window and by the
// set-up without one: the port's name, the caption, the box of a port that
// could not be opened or went away, and a line on standard error (category
// tonvale.serial) for every change.

#include "device/fpga_com_base.h"

#include <QKeySequence>
#include <QString>

namespace tonvale {

// "COM3", the port as the user chose it.
QString PortName(const TLineStatus& Status);
// What went wrong on the line, in words; empty while nothing did.
QString ReasonText(const TLineStatus& Status);
bool HasReason(const TLineStatus& Status);
// What the box says of a port that could not be opened, or that opened with
// a fault: "COM3 could not be opened." and the system's reason.
QString PortProblemText(const TLineStatus& Status);
// "Tonvale" while all is well ("Tonvale - Kitchen" for a named board);
// otherwise a few words on what the line does, short enough for the title
// bar of the window at the usual title font, naming the board where it has
// a name and the port where not.
QString LineCaption(const TLineStatus& Status, const QString& Board = {});
// The whole story of a port that is gone for good, for a message box, with
// the keys of Select port...
QString LostPortText(const TLineStatus& Status, const QKeySequence& SelectPortKeys);
// The change from Before to Status, with the reason in English as every log
// line is; a named board that comes back is named ("Kitchen is back on COM5").
void LogLineStatus(const TLineStatus& Status, ELineState Before, const QString& Board = {});

} // namespace tonvale
