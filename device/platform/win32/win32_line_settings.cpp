/*
 * Converts between LineSettings and the Win32 DCB, and checks what a driver made of a DCB.
 * ApplyLineSettings expects a DCB already filled in, because it overwrites only the fields it
 * knows, and lets MakeTransparent turn off flow control and byte translation. HoldsLineSettings
 * then compares that DCB with the one in force.
 */
#include "device/platform/win32/win32_line_settings.h"

#include <algorithm>
#include <limits>

namespace tonvale::platform::win32 {

namespace {

void MakeTransparent(DCB& Line) {
    Line.fBinary = TRUE;
    Line.fParity = FALSE;
    Line.fOutxCtsFlow = FALSE;
    Line.fOutxDsrFlow = FALSE;
    Line.fDsrSensitivity = FALSE;
    Line.fOutX = FALSE;
    Line.fInX = FALSE;
    Line.fErrorChar = FALSE;
    Line.fNull = FALSE;
    // When this is set, the driver ends all reads and writes on an error until ClearCommError is
    // called.
    Line.fAbortOnError = FALSE;
    // Handshake modes let the driver move these lines by itself, so they become plainly enabled. A
    // line that was simply enabled or disabled keeps its state.
    if (Line.fDtrControl == DTR_CONTROL_HANDSHAKE)
        Line.fDtrControl = DTR_CONTROL_ENABLE;
    if (Line.fRtsControl == RTS_CONTROL_HANDSHAKE || Line.fRtsControl == RTS_CONTROL_TOGGLE)
        Line.fRtsControl = RTS_CONTROL_ENABLE;
}

} // namespace

LineSettings ToLineSettings(const DCB& Line) {
    LineSettings Settings;
    // A DWORD rate above 2147483647 is capped there; a plain cast would make it negative.
    Settings.BaudRate = static_cast<std::int32_t>(
        std::min<DWORD>(Line.BaudRate, std::numeric_limits<std::int32_t>::max()));
    Settings.ByteSize = Line.ByteSize;
    Settings.Parity = Line.Parity;
    Settings.StopBits = Line.StopBits;
    Settings.XonChar = Line.XonChar;
    Settings.XoffChar = Line.XoffChar;
    Settings.ErrorChar = Line.ErrorChar;
    Settings.EofChar = Line.EofChar;
    Settings.EvtChar = Line.EvtChar;
    return Settings;
}

bool ApplyLineSettings(DCB& Line, const LineSettings& Settings) {
    // Checked before the first assignment, so a refusal leaves Line untouched.
    if (Settings.BaudRate <= 0 || !IsLineFormat(Settings))
        return false;
    Line.BaudRate = static_cast<DWORD>(Settings.BaudRate);
    Line.ByteSize = Settings.ByteSize;
    Line.Parity = Settings.Parity;
    Line.StopBits = Settings.StopBits;
    Line.XonChar = Settings.XonChar;
    Line.XoffChar = Settings.XoffChar;
    Line.ErrorChar = Settings.ErrorChar;
    Line.EofChar = Settings.EofChar;
    Line.EvtChar = Settings.EvtChar;
    MakeTransparent(Line);
    return true;
}

// The special characters are not compared. For RTS and DTR it is enough that neither is in
// handshake mode, so a driver that reports one disabled where enabled was asked still passes.
bool HoldsLineSettings(const DCB& Wanted, const DCB& Actual) {
    return Actual.BaudRate == Wanted.BaudRate && Actual.ByteSize == Wanted.ByteSize &&
           Actual.Parity == Wanted.Parity && Actual.StopBits == Wanted.StopBits &&
           Actual.fBinary == Wanted.fBinary && Actual.fOutxCtsFlow == Wanted.fOutxCtsFlow &&
           Actual.fOutxDsrFlow == Wanted.fOutxDsrFlow && Actual.fOutX == Wanted.fOutX &&
           Actual.fInX == Wanted.fInX && Actual.fRtsControl != RTS_CONTROL_HANDSHAKE &&
           Actual.fDtrControl != DTR_CONTROL_HANDSHAKE;
}

} // namespace tonvale::platform::win32
