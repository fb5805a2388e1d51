/*
 * Translates between LineSettings and termios, and checks what a driver made of the result; it
 * works on structs in memory and opens or configures no device itself. Applying settings looks up
 * the speed and checks the format first, then sets the format, raw mode and special characters,
 * and stores the speed last. Reading back uses the same speed table in the other direction. The
 * masks for raw mode serve both to clear bits and to compare them, so a flag added to one is
 * switched off and verified alike.
 */
#include "device/platform/posix/posix_line_settings.h"

#include <array>
#include <unistd.h>
#include <utility>

namespace tonvale::platform::posix {
namespace {

// Searched by rate and by speed, so both columns must stay free of duplicates. The array size must
// match the rows: a missing one would be filled with zeros, and rate 0 would then be found as a
// speed.
constexpr std::array<std::pair<std::int32_t, speed_t>, 30> StandardSpeeds{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
}};

// What raw mode switches off: every input, output and local processing that
// would change, add, drop or act on a byte of the data.
constexpr tcflag_t CookedInput = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                 IXOFF | IXANY | INPCK
#ifdef IUCLC
                                 | IUCLC
#endif
    ;
constexpr tcflag_t CookedOutput = OPOST;
constexpr tcflag_t CookedLocal = ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN;
// The control bits this module decides; the rest stays as the driver has it.
constexpr tcflag_t ControlBits = CSIZE | PARENB | PARODD | CSTOPB | CREAD | CLOCAL | CRTSCTS;

constexpr std::array<int, 3> SpecialChars{VSTART, VSTOP, VEOF};

// A setting of 0 means no character. Where _POSIX_VDISABLE is not 0, storing the 0 itself would
// make the NUL byte special.
cc_t SpecialChar(char Value) {
    return Value != 0 ? static_cast<cc_t>(Value) : static_cast<cc_t>(_POSIX_VDISABLE);
}

char SettingsChar(cc_t Value) {
    return Value != static_cast<cc_t>(_POSIX_VDISABLE) ? static_cast<char>(Value) : 0;
}

// Settings holds a format that IsLineFormat accepts.
void ApplyFormat(termios& Line, const LineSettings& Settings) {
    constexpr std::array<tcflag_t, 4> Sizes{CS5, CS6, CS7, CS8};
    // CSIZE covers several bits, so the old size must go first: on Linux, CS6 ORed onto a leftover
    // CS7 would read as CS8.
    Line.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    // ByteSize 5 takes index 0 and 8 takes index 3; anything outside that range would read past
    // the array.
    Line.c_cflag |= Sizes[Settings.ByteSize - 5];
    // PARODD only picks the kind of parity and PARENB turns it on, so odd needs both bits.
    if (Settings.Parity == OddParity)
        Line.c_cflag |= PARENB | PARODD;
    else if (Settings.Parity == EvenParity)
        Line.c_cflag |= PARENB;
    if (Settings.StopBits == TwoStopBits)
        Line.c_cflag |= CSTOPB;
}

void MakeTransparent(termios& Line) {
    Line.c_iflag &= ~CookedInput;
    Line.c_oflag &= ~CookedOutput;
    Line.c_lflag &= ~CookedLocal;
    Line.c_cflag &= ~CRTSCTS;
    Line.c_cflag |= CREAD | CLOCAL;
    // A blocking read waits without a time limit until at least one byte is there.
    Line.c_cc[VMIN] = 1;
    Line.c_cc[VTIME] = 0;
}

// With IXON and IXOFF off, the start and stop characters do not act on the data; they are kept so
// that ToLineSettings can report them.
void ApplySpecialChars(termios& Line, const LineSettings& Settings) {
    Line.c_cc[VSTART] = SpecialChar(Settings.XonChar);
    Line.c_cc[VSTOP] = SpecialChar(Settings.XoffChar);
    // Where VEOF shares its slot with VMIN, raw mode needs the slot for VMIN.
    if constexpr (VEOF != VMIN)
        Line.c_cc[VEOF] = SpecialChar(Settings.EofChar);
    // The error-replacement and event characters have no termios form; with
    // parity checking and canonical input off, nothing would use them.
}

} // namespace

std::optional<speed_t> SpeedForBaudRate(std::int32_t BaudRate) {
    for (const auto& [Rate, Speed] : StandardSpeeds) {
        if (Rate == BaudRate)
            return Speed;
    }
    return std::nullopt;
}

std::int32_t BaudRateForSpeed(speed_t Speed) {
    for (const auto& [Rate, Standard] : StandardSpeeds) {
        if (Standard == Speed)
            return Rate;
    }
    return 0;
}

LineSettings ToLineSettings(const termios& Line) {
    LineSettings Settings;
    // Only the output speed is read. One outside the table gives 0, which ApplyLineSettings would
    // refuse if handed back.
    Settings.BaudRate = BaudRateForSpeed(cfgetospeed(&Line));
    switch (Line.c_cflag & CSIZE) {
    case CS5:
        Settings.ByteSize = 5;
        break;
    case CS6:
        Settings.ByteSize = 6;
        break;
    case CS7:
        Settings.ByteSize = 7;
        break;
    default:
        Settings.ByteSize = 8;
        break;
    }
    if ((Line.c_cflag & PARENB) == 0)
        Settings.Parity = NoParity;
    else
        Settings.Parity = (Line.c_cflag & PARODD) != 0 ? OddParity : EvenParity;
    Settings.StopBits = (Line.c_cflag & CSTOPB) != 0 ? TwoStopBits : OneStopBit;
    Settings.XonChar = SettingsChar(Line.c_cc[VSTART]);
    Settings.XoffChar = SettingsChar(Line.c_cc[VSTOP]);
    if constexpr (VEOF != VMIN)
        Settings.EofChar = SettingsChar(Line.c_cc[VEOF]);
    return Settings;
}

bool ApplyLineSettings(termios& Line, const LineSettings& Settings) {
    const auto Speed = SpeedForBaudRate(Settings.BaudRate);
    // Both checks come before the first write to Line, so a refusal cannot leave it half changed.
    if (!Speed || !IsLineFormat(Settings))
        return false;
    ApplyFormat(Line, Settings);
    MakeTransparent(Line);
    ApplySpecialChars(Line, Settings);
    return cfsetispeed(&Line, *Speed) == 0 && cfsetospeed(&Line, *Speed) == 0;
}

bool HoldsLineSettings(const termios& Wanted, const termios& Actual) {
    // Only the bits decided here are compared; a difference in any other flag is the driver's own
    // and does not count as a refusal.
    if ((Actual.c_iflag & CookedInput) != (Wanted.c_iflag & CookedInput) ||
        (Actual.c_oflag & CookedOutput) != (Wanted.c_oflag & CookedOutput) ||
        (Actual.c_lflag & CookedLocal) != (Wanted.c_lflag & CookedLocal) ||
        (Actual.c_cflag & ControlBits) != (Wanted.c_cflag & ControlBits) ||
        cfgetispeed(&Actual) != cfgetispeed(&Wanted) ||
        cfgetospeed(&Actual) != cfgetospeed(&Wanted))
        return false;
    for (const int Index : SpecialChars) {
        if (Actual.c_cc[Index] != Wanted.c_cc[Index])
            return false;
    }
    return Actual.c_cc[VMIN] == Wanted.c_cc[VMIN] && Actual.c_cc[VTIME] == Wanted.c_cc[VTIME];
}

} // namespace tonvale::platform::posix
