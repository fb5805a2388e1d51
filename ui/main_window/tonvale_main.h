#pragma once

// The main window: three band sliders, Reset, Mute, Flat and the sweep. Its
// construction runs the whole start-up sequence, port dialog included, before
// the window is first shown.

#include "device/equalizer_session.h"
#include "device/fpga_com_base.h"
#include "device/fpga_dap.h"
#include "dsp/equalizer_numbers.h"
#include "ui/handover/hand_over_server.h"
#include "ui/main_window/start_options.h"

#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace tonvale {

class TCompareActions;
class TLastGains;
class TRecentPresets;
class TCompareSlots;
class THistoryActions;
class TPresetActions;
class TResponseWindow;
class TMeasureForm;
class TTuningHistory;
class TTuningModel;
enum class EGainInput;

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* Parent = nullptr);
    // Started as the command line asks: on its port without the dialog,
    // with its preset's gains.
    explicit TfrmMain(const TStartOptions& Start, QWidget* Parent = nullptr);
    ~TfrmMain() override;

    // Handlers. Sender is the object that raised the event; tbEQ1Change
    // serves all three sliders and tells them apart by it.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void btResetClick(QObject* Sender);
    void btMuteClick(QObject* Sender);
    void btMoveClick(QObject* Sender);
    void btFlatClick(QObject* Sender);
    void Timer1Timer(QObject* Sender);
    void tbEQ1Change(QObject* Sender);
    // Closes the port, asks for one again and sets the board up on it.
    void SelectPortClick(QObject* Sender);
    // Sends the whole start-up again with the bands and mute as they are,
    // for a board that lost power while the adapter stayed.
    void SetUpAgainClick(QObject* Sender);

    // The controls, public like a designed form's.
    QPushButton* const btReset;
    QPushButton* const btMute;
    QPushButton* const btMove;
    QPushButton* const btFlat;
    QTimer* const Timer1;
    QSlider* const tbEQ1;
    QSlider* const tbEQ2;
    QSlider* const tbEQ3;
    QLabel* const lbEQ1;
    QLabel* const lbEQ2;
    QLabel* const lbEQ3;
    QLabel* const lbHd1;
    QLabel* const lbHd2;
    QLabel* const lbHd3;
    // What the board is meant to play: the three gains (FGain1 to FGain3)
    // and mute. The sliders, the labels and btMute show it.
    TTuningModel* const Tuning;
    // The A/B slots beside it, and the undo history of both.
    TCompareSlots* const Compare;
    TTuningHistory* const History;
    // "Undo ..." and "Redo ...".
    THistoryActions* const Undo;
    // "Compare A/B" and "Copy A to B".
    TCompareActions* const CompareActions;
    // "Set gains...", Ctrl+G: the three gains typed.
    QAction* const acSetGains;
    // "Select port...", in the window's context menu and on Ctrl+O.
    QAction* const acSelectPort;
    // "Set up the board again", beside it, on Ctrl+U.
    QAction* const acSetUpAgain;
    // "Name this board..." and "Identify board", for the board in use.
    QAction* const acNameBoard;
    QAction* const acIdentify;
    // "Save preset...", "Load preset..." and "Import and fit...", beside it.
    TPresetActions* const Presets;
    // "Recent presets", and "Restore last gains" with "Start with the last
    // gains", below them.
    TRecentPresets* const Recent;
    TLastGains* const LastGains;
    // "Show response", in the context menu and on Ctrl+R, shows the
    // response window.
    QAction* const acShowResponse;
    // The response window, built when it is first asked for: a start that
    // never shows it never builds it.
    TResponseWindow& ResponseWindow();
    // "Measure the board...", in the context menu and on Ctrl+M, loads the
    // measurement and shows its window, built when first asked for (null
    // until then); null where the measurement is not built.
    QAction* const acMeasure;
    TMeasureForm* MeasureForm() const { return FMeasure; }

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void CreateLayout();
    void ArrangeMenu();
    void PlaceButtons();
    void PlaceBands();
    void ConnectHandlers();
    void CentreOnDesktop();
    void LoadProgram();
    void UpdateFilters();
    void ExplainPort(bool Opened);
    void ShowLineStatus(const TLineStatus& Status);
    void ExplainLostPort(const TLineStatus& Status);
    void ShowStartGains(const TPresetGains& Gains);
    void ShowGainLabels();
    // The tuning changed: the slider follows, the three bands go out and the
    // labels show them; mute goes out and btMute names the next press.
    void BandChanged(std::size_t Band);
    void MuteChanged(bool Muted);
    QSlider* SliderOf(std::size_t Band) const;
    // A user's input on a slider, begun and ended, for the history.
    void SliderInputBegins(std::size_t Band, EGainInput Input);
    // A running sweep stops, which ends its step.
    void StopSweep();
    QString TakeHandOver(const THandOver& HandOver);
    // The named board the port in use leads to, if any: its caption, its
    // state and its most boost from now on.
    void FindBoard();
    std::optional<TPresetGains> StartGains(); // the command line's, else the board's
    std::optional<TPresetGains> BoardStartGains();
    // Three mute pulses, then the mute as it was.
    void IdentifyClick(QObject* Sender);
    void NameBoardClick(QObject* Sender);
    void SayBoostHeld(int Band, int Asked);
    // Says, once, which of the Asked gains the most boost holds.
    void TellHeld(const TPresetGains& Asked);

    TResponseWindow* FResponse = nullptr;
    TMeasureForm* FMeasure = nullptr;
#ifdef TONVALE_MEASURE
    void MeasureClick();
#endif
    const TStartOptions FStart;
    std::unique_ptr<TFPGACOMBase> FLink;
    std::unique_ptr<TFPGADAP> FDap;
    std::unique_ptr<TEqualizerSession> FSession;
    // Where a second start of the program for the same device finds us, and
    // the device it listens for.
    THandOverServer* const FHandOver;
    QString FServedDevice;
    // The named board in use, or empty, and the most its bands may boost.
    QString FBoard;
    int FMostBoostTenths = MaxGainTenths;
    QStringList FHeldBoosts; // said together, once the action is done
    // What the caption and the log last told the user, so each change is
    // told once.
    ELineState FShownLineState = ELineState::NoPort;
    bool FMoving = false;
    float FAnimPos1 = 0;
    float FAnimStep1 = 0;
    float FAnimPos2 = 0;
    float FAnimStep2 = 0;
    float FAnimPos3 = 0;
    float FAnimStep3 = 0;
};

} // namespace tonvale
