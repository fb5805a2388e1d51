#pragma once

// The measurement as the program sees it: a module of its own (the sound
// card, audio files and FFTs, with their libraries), loaded the first time
// "Measure the board..." is opened or a measurement runs from the command
// line, so that a start that never measures loads none of it. Everything that
// crosses between the two is plain data.

#include "device/result.h"
#include "dsp/measure_verdict.h"
#include "dsp/sweep_signal.h"
#include "ui/response/measured_overlay.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class QWidget;

namespace tonvale {

// What the measurement window asks of the main one.
struct TMeasureHost {
    std::function<std::array<int, 3>()> SentTenths;             // the gains the board is sent now
    std::function<void(const std::array<int, 3>& Tenths)> Send; // other gains, while it measures
    // Every measurement, for the response window to draw and save.
    std::function<void(const TMeasuredOverlay& Measured)> ShowMeasured;
};

// "Measure the board...", a window of the main one (Qt deletes it with it).
class TMeasureForm {
public:
    virtual QWidget& Window() = 0;
    // Shows it beside the main window the first time, brings it to the front after.
    virtual void ShowBesideMain() = 0;

protected:
    ~TMeasureForm() = default;
};

struct TAnalyseRequest {
    QString Recording;
    QString Reference; // empty: none
    int Channel = 0;   // counted from 1; 0 the louder
    double SweepSeconds = DefaultSweepSeconds;
    std::array<int, 3> SentTenths{};
    double ToleranceDb = DefaultToleranceDb;
    bool Json = false;
    QString CurvePath; // the measured curve as a graphic curve, when named
    QString CsvPath;   // and as CSV
};

// Raised with every change to what crosses, so that a module of another
// build is refused rather than misread.
inline constexpr int MeasureModuleInterface = 2;

struct TMeasureModule {
    TMeasureForm* (*CreateForm)(QWidget& Main, TMeasureHost Host);
    // --measure-signal: 0 written, 1 not.
    int (*MeasureSignal)(const QString& Path, double Seconds);
    // --analyse: 0 within the tolerance, 1 outside it or not measured.
    int (*Analyse)(const TAnalyseRequest& Request);
};

// What the module exports: its functions, or null for another interface.
using TMeasureModuleEntry = const TMeasureModule* (*)(int Interface);
inline constexpr char MeasureModuleEntryName[] = "TonvaleMeasureModule";

// The module's file name on this system, and the folders it is looked for
// in: beside the program, then where an install puts it.
QString MeasureModuleFileName();
QStringList MeasureModuleFolders();

// The module from the first of Folders that holds it; why not, as a
// sentence, when none does or it cannot be loaded. A module loaded stays
// loaded for the rest of the run.
TResult<const TMeasureModule*, QString> LoadMeasureModuleFrom(const QStringList& Folders);
// From MeasureModuleFolders(), the first time it is asked for.
TResult<const TMeasureModule*, QString> LoadMeasureModule();

// A program that links the measurement itself uses its own instead of a
// file's from then on.
void UseLinkedMeasureModule(const TMeasureModule& Module);

} // namespace tonvale
