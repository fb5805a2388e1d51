#include "ui/main_window/tonvale_main.h"

#include "ui/boards/board_naming.h"
#include "ui/boards/board_place.h"
#include "ui/boards/identify_pulses.h"
#include "ui/boards/most_boost.h"
#include "ui/line/line_status.h"
#ifdef TONVALE_MEASURE
#include "ui/measure/measure_module.h"
#endif
#include "ui/main_window/gain_slider.h"
#include "ui/main_window/sweep.h"
#include "ui/port_dialog/comselect.h"
#include "ui/port_dialog/last_port.h"
#include "ui/presets/board_start.h"
#include "ui/presets/last_gains.h"
#include "ui/presets/preset_actions.h"
#include "ui/presets/recent_presets.h"
#include "ui/response/response_window.h"
#include "ui/tuning/band_names.h"
#include "ui/tuning/compare_actions.h"
#include "ui/tuning/compare_slots.h"
#include "ui/tuning/gain_scale.h"
#include "ui/tuning/gains_dialog.h"
#include "ui/tuning/history_actions.h"
#include "ui/tuning/tuning_history.h"
#include "ui/tuning/tuning_model.h"
#include "ui/widgets/desktop_window.h"
#include "ui/widgets/form_font.h"
#include "ui/widgets/keyboard.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <array>
#include <cstdint>

Q_LOGGING_CATEGORY(lcBoost, "tonvale.boards", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMeasure, "tonvale.measure", QtInfoMsg)

namespace tonvale {

namespace {

constexpr int ClientWidth = 365;
constexpr int ClientHeight = 245;
constexpr int SweepInterval = 10; // ms
// btMove and btFlat keep these distances between their right edges and the
// window's right edge.
constexpr int MoveRightGap = ClientWidth - (201 + 75);
constexpr int FlatRightGap = ClientWidth - (282 + 75);
constexpr int LabelGap = 4; // kept between a widened gain label and the next

// Functions, not constants: a text is translated once the translator is in.
QString MuteCaption() {
    return TfrmMain::tr("Mute");
}
QString UnmuteCaption() {
    return TfrmMain::tr("Unmute");
}
QString MoveCaption() {
    return TfrmMain::tr("Move It !");
}
QString StopCaption() {
    return TfrmMain::tr("Stop");
}
const QString GainBeforeFirstChange = QStringLiteral("0,0 dB");

// Key presses and wheel turns on one slider are runs, each kind its own.
int RunOf(std::size_t Band, EGainInput Input) {
    const bool Run = Input == EGainInput::Keys || Input == EGainInput::Wheel;
    return Run ? 1 + static_cast<int>(Band) * 4 + static_cast<int>(Input) : 0;
}

// "1 kHz slider", or "1 kHz to 0 dB" for a double-click.
QString SliderStep(std::size_t Band, EGainInput Input) {
    return Input == EGainInput::DoubleClick ? TfrmMain::tr("%1 to 0 dB").arg(BandName(Band))
                                            : TfrmMain::tr("%1 slider").arg(BandName(Band));
}

// Widens Button, up to MaxRight, where a caption would not fit into the
// room the style leaves for its text; the design's width otherwise.
void FitCaptions(QPushButton& Button, const QStringList& Captions, int MaxRight) {
    QStyleOptionButton Option;
    Option.initFrom(&Button);
    const QRect Room =
        Button.style()->subElementRect(QStyle::SE_PushButtonContents, &Option, &Button);
    const int Frame = Button.width() - Room.width();
    int Needed = Button.width();
    for (const QString& Caption : Captions)
        Needed = std::max(Needed, Button.fontMetrics().horizontalAdvance(Caption) + Frame);
    Button.resize(std::min(Needed, MaxRight - Button.x()), Button.height());
}

// Desktop themes may add mnemonic markers to button texts; the captions that
// hold state are compared without them.
QString CaptionOf(const QPushButton& Button) {
    QString Caption = Button.text();
    Caption.remove(QLatin1Char('&'));
    return Caption;
}

} // namespace

TfrmMain::TfrmMain(QWidget* Parent) : TfrmMain(TStartOptions{}, Parent) {}

TfrmMain::TfrmMain(const TStartOptions& Start, QWidget* Parent)
    : QWidget(Parent), btReset(new QPushButton(this)), btMute(new QPushButton(this)),
      btMove(new QPushButton(this)), btFlat(new QPushButton(this)), Timer1(new QTimer(this)),
      tbEQ1(new TGainSlider(this)), tbEQ2(new TGainSlider(this)), tbEQ3(new TGainSlider(this)),
      lbEQ1(new QLabel(this)), lbEQ2(new QLabel(this)), lbEQ3(new QLabel(this)),
      lbHd1(new QLabel(this)), lbHd2(new QLabel(this)), lbHd3(new QLabel(this)),
      Tuning(new TTuningModel(this)), Compare(new TCompareSlots(*Tuning, this)),
      History(new TTuningHistory(
          *Tuning, *Compare, [this] { StopSweep(); }, this)),
      Undo(new THistoryActions(*this, *History)),
      CompareActions(new TCompareActions(*this, *Compare, *History, {tbEQ1, tbEQ2, tbEQ3})),
      acSetGains(new QAction(tr("Set gains..."), this)),
      acSelectPort(new QAction(tr("Select port..."), this)),
      acSetUpAgain(new QAction(tr("Set up the board again"), this)),
      acNameBoard(new QAction(tr("Name this board..."), this)),
      acIdentify(new QAction(tr("Identify board"), this)),
      Presets(new TPresetActions(*this, *Tuning, *History, Start.PresetPath)),
      Recent(new TRecentPresets(*this, [this](const QString& Path) { Presets->LoadPreset(Path); })),
      LastGains(new TLastGains(
          *this, *Tuning,
          [this](const QString& Path) { Presets->RestoreGains(Path, tr("Restore last gains")); },
          [this](const TPresetGains& Gains) {
              History->ApplyGains(tr("Restore last gains"), Gains);
          })),
      acShowResponse(new QAction(tr("Show response"), this)),
#ifdef TONVALE_MEASURE
      acMeasure(new QAction(tr("Measure the board..."), this)),
#else
      acMeasure(nullptr),
#endif
      FStart(Start), FHandOver(new THandOverServer(this, [this](const THandOver& HandOver) {
          return TakeHandOver(HandOver);
      })) {
    CreateLayout();
    ConnectHandlers();
    // The sweep timer runs only while the sweep does: an idle window wakes
    // nobody. Its ticks still do nothing unless the sweep is on.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(SweepInterval);
    FormCreate(this);
}

TfrmMain::~TfrmMain() {
    FormDestroy(this);
}

void TfrmMain::CreateLayout() {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(WindowCaption);
    setFont(FormFont(QStringLiteral("Tahoma"), 11));
    resize(ClientWidth, ClientHeight);
    PlaceButtons();
    PlaceBands();
    setTabOrder(btReset, btMute);
    setTabOrder(btMute, btMove);
    setTabOrder(btMove, btFlat);
    setTabOrder(btFlat, tbEQ1);
    setTabOrder(tbEQ1, tbEQ2);
    setTabOrder(tbEQ2, tbEQ3);
    acSelectPort->setObjectName(QStringLiteral("acSelectPort"));
    acSelectPort->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    acSetUpAgain->setObjectName(QStringLiteral("acSetUpAgain"));
    acSetUpAgain->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    acSetGains->setObjectName(QStringLiteral("acSetGains"));
    acSetGains->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    acShowResponse->setObjectName(QStringLiteral("acShowResponse"));
    acShowResponse->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
#ifdef TONVALE_MEASURE
    acMeasure->setObjectName(QStringLiteral("acMeasure"));
    acMeasure->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
#endif
    ArrangeMenu();
    setContextMenuPolicy(Qt::ActionsContextMenu);
    CentreOnDesktop();
}

// The context menu in groups: the port and the files, then the steps, then
// the response.
TResponseWindow& TfrmMain::ResponseWindow() {
    if (FResponse != nullptr)
        return *FResponse;
    FResponse = new TResponseWindow(*this, *Tuning, *Compare);
    // Every shortcut of the window works with the response window in front.
    ShareActions(*this, *FResponse);
    connect(FResponse, &TResponseWindow::FitApplied, Presets, &TPresetActions::ApplyFit);
    return *FResponse;
}

#ifdef TONVALE_MEASURE
void TfrmMain::MeasureClick() {
    if (FMeasure == nullptr) {
        const auto Module = LoadMeasureModule();
        if (!Module) {
            const QString Why = tr("The board cannot be measured: %1.").arg(Module.Error());
            qCWarning(lcMeasure).noquote() << Why;
            QMessageBox::warning(this, WindowCaption, Why);
            return;
        }
        FMeasure = Module.Value()->CreateForm(
            *this, {[this] { return Tuning->AllTenths(); },
                    [this](const std::array<int, 3>& Tenths) { Tuning->SetAllTenths(Tenths); },
                    [this](const TMeasuredOverlay& Measured) {
                        ResponseWindow().ShowMeasured(Measured);
                    }});
    }
    FMeasure->ShowBesideMain();
}
#endif

void TfrmMain::ArrangeMenu() {
    const auto Separator = [this] {
        auto* Line = new QAction(this);
        Line->setSeparator(true);
        return Line;
    };
    QList<QAction*> Menu{acSelectPort,
                         acSetUpAgain,
                         Presets->acSavePreset,
                         Presets->acLoadPreset,
                         Presets->acImportFit,
                         Recent->acRecent,
                         LastGains->acRestore,
                         LastGains->acStartWithLast,
                         acNameBoard,
                         acIdentify,
                         Separator(),
                         Undo->acUndo,
                         Undo->acRedo,
                         Separator(),
                         CompareActions->acCompare,
                         CompareActions->acCopySlot,
                         acSetGains,
                         Separator(),
                         acShowResponse};
#ifdef TONVALE_MEASURE
    Menu << acMeasure;
#endif
    for (QAction* Action : Menu) {
        removeAction(Action);
        addAction(Action);
    }
}

void TfrmMain::PlaceButtons() {
    const auto Button = [](QPushButton* Control, const char* Name, const QString& Caption,
                           int Left) {
        Control->setObjectName(QString::fromLatin1(Name));
        Control->setText(Caption);
        Control->setGeometry(Left, 8, 75, 25);
    };
    Button(btReset, "btReset", tr("Reset"), 8);
    Button(btMute, "btMute", MuteCaption(), 89);
    Button(btMove, "btMove", MoveCaption(), 201);
    Button(btFlat, "btFlat", tr("Flat"), 282);
    // A translation's longer caption widens Mute to the right, into the room
    // before Move It !.
    FitCaptions(*btMute, {MuteCaption(), UnmuteCaption()}, btMove->x() - 2 * LabelGap);
    PressOnReturn({btReset, btMute, btMove, btFlat});
}

void TfrmMain::PlaceBands() {
    struct TBandControls {
        QSlider* Slider;
        QLabel* Gain;
        QLabel* Header;
        const char* Names[3];
        const char* Caption;
        int SliderLeft;
        int GainLeft;
    };
    const std::array<TBandControls, 3> Controls{{
        {tbEQ1, lbEQ1, lbHd1, {"tbEQ1", "lbEQ1", "lbHd1"}, "300Hz", 104, 100},
        {tbEQ2, lbEQ2, lbHd2, {"tbEQ2", "lbEQ2", "lbHd2"}, "1kHz", 166, 162},
        {tbEQ3, lbEQ3, lbHd3, {"tbEQ3", "lbEQ3", "lbHd3"}, "3kHz", 229, 225},
    }};
    // The widest texts a gain label shows; with wider fonts than the design's
    // the labels grow to the right up to their neighbour.
    const QStringList GainTexts{GainBeforeFirstChange, GainLabel(-MaxGainDb), GainLabel(MaxGainDb)};
    for (std::size_t I = 0; I < Controls.size(); ++I) {
        const TBandControls& Band = Controls[I];
        Band.Slider->setObjectName(QString::fromLatin1(Band.Names[0]));
        Band.Slider->setAccessibleName(tr("%1 gain").arg(BandName(I)));
        Band.Header->setBuddy(Band.Slider);
        Band.Gain->setBuddy(Band.Slider);
        Band.Slider->setGeometry(Band.SliderLeft, 65, 22, 150);

        Band.Gain->setObjectName(QString::fromLatin1(Band.Names[1]));
        Band.Gain->setText(GainBeforeFirstChange);
        Band.Gain->setGeometry(Band.GainLeft, 216, 33, 13);
        const int MaxRight =
            I + 1 < Controls.size() ? Controls[I + 1].GainLeft - LabelGap : ClientWidth - 8;
        WidenToFit(*Band.Gain, GainTexts, MaxRight);

        // Header labels size themselves to their text, glyphs that overhang
        // their advance included.
        Band.Header->setObjectName(QString::fromLatin1(Band.Names[2]));
        Band.Header->setText(QString::fromLatin1(Band.Caption));
        Band.Header->move(Band.SliderLeft, 46);
        Band.Header->adjustSize();
        WidenToFit(*Band.Header, {Band.Header->text()}, MaxRight);
    }
}

void TfrmMain::ConnectHandlers() {
    connect(btReset, &QPushButton::clicked, this, [this] { btResetClick(btReset); });
    connect(btMute, &QPushButton::clicked, this, [this] { btMuteClick(btMute); });
    connect(btMove, &QPushButton::clicked, this, [this] { btMoveClick(btMove); });
    connect(btFlat, &QPushButton::clicked, this, [this] { btFlatClick(btFlat); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    connect(acSelectPort, &QAction::triggered, this, [this] { SelectPortClick(acSelectPort); });
    connect(acSetUpAgain, &QAction::triggered, this, [this] { SetUpAgainClick(acSetUpAgain); });
    connect(acNameBoard, &QAction::triggered, this, [this] { NameBoardClick(acNameBoard); });
    connect(acIdentify, &QAction::triggered, this, [this] { IdentifyClick(acIdentify); });
    connect(acShowResponse, &QAction::triggered, this,
            [this] { ResponseWindow().ShowBesideMain(); });
#ifdef TONVALE_MEASURE
    connect(acMeasure, &QAction::triggered, this, &TfrmMain::MeasureClick);
#endif
    connect(Presets, &TPresetActions::RecentChanged, Recent, &TRecentPresets::Refresh);
    // OK sets the typed gains as a loaded preset does; Cancel sends nothing.
    connect(acSetGains, &QAction::triggered, this, [this] {
        if (const auto Gains = AskForGains(this, Tuning->AllTenths()))
            History->ApplyGains(tr("Set gains"), *Gains);
    });
    // An imported fit is previewed in the response window; Apply sets the
    // gains as a loaded preset does.
    connect(Presets, &TPresetActions::FitImported, this,
            [this](const TFitImport& Import, const QString& Name) {
                ResponseWindow().ShowFitPreview(Import, Name);
            });
    // valueChanged comes synchronously from setValue, and only for a real
    // change, so a position set by the program raises the event inside the
    // setter.
    for (QSlider* Slider : {tbEQ1, tbEQ2, tbEQ3})
        connect(Slider, &QSlider::valueChanged, this, [this, Slider] { tbEQ1Change(Slider); });
    connect(Tuning, &TTuningModel::GainChanged, this,
            [this](int Band) { BandChanged(static_cast<std::size_t>(Band)); });
    connect(Tuning, &TTuningModel::MuteChanged, this, &TfrmMain::MuteChanged);
    connect(Tuning, &TTuningModel::BoostHeld, this, &TfrmMain::SayBoostHeld);
    // A user's input on a slider is a step of the history; a run of key
    // presses ends with any other control.
    for (std::size_t Band = 0; Band < BandFrequencies.size(); ++Band) {
        auto* Slider = static_cast<TGainSlider*>(SliderOf(Band));
        connect(Slider, &TGainSlider::InputBegins, this,
                [this, Band](EGainInput Input) { SliderInputBegins(Band, Input); });
        connect(Slider, &TGainSlider::InputEnds, History, &TTuningHistory::End);
    }
    for (QPushButton* Button : {btReset, btMute, btMove, btFlat})
        connect(Button, &QPushButton::pressed, History, &TTuningHistory::EndRun);
    connect(qApp, &QApplication::focusChanged, History, &TTuningHistory::EndRun);
}

void TfrmMain::SliderInputBegins(std::size_t Band, EGainInput Input) {
    History->Begin(SliderStep(Band, Input), RunOf(Band, Input));
}

void TfrmMain::CentreOnDesktop() {
    const QScreen* Desktop = QGuiApplication::primaryScreen();
    if (Desktop == nullptr)
        return;
    // A second window of the user's opens down and to the right of the first.
    const QPoint Offset = CascadeOffset(FStart.WindowNumber);
    QRect Client = geometry();
    Client.moveCenter(Desktop->availableGeometry().center() + Offset);
    setGeometry(Client);
    // Once shown, the frame is known: centred by it, and given the focus.
    CentreAndFocusWhenShown(*this, Offset);
}

void TfrmMain::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    btMove->move(width() - MoveRightGap - btMove->width(), btMove->y());
    btFlat->move(width() - FlatRightGap - btFlat->width(), btFlat->y());
}

void TfrmMain::FormCreate(QObject* /*Sender*/) {
    FLink = std::make_unique<TFPGACOMBase>();
    std::int32_t Port = FStart.Port; // 0: the port chosen last time, else 1
    std::int32_t Baud = DefaultBaudRate;
    // The link always opens at DefaultBaudRate; the dialog's rate is only
    // shown. A port that fails to open leaves every send dropped. A port
    // named on the command line is opened as if chosen in the dialog.
    if (FStart.Port != 0 || SelectRememberedPort(Port, Baud))
        ExplainPort(FLink->Open(static_cast<std::uint8_t>(Port)));
    FDap = std::make_unique<TFPGADAP>(*FLink);
    FDap->SetAddress(DapAddress);
    FSession = std::make_unique<TEqualizerSession>(*FLink, *FDap);
    FindBoard();
    FSession->OnLineStatus([this](const TLineStatus& Status) { ShowLineStatus(Status); });
    ShowLineStatus(FLink->Status());
    FMoving = false;
    FAnimPos1 = 0.0f;
    FAnimStep1 = 0.1f;
    FAnimPos2 = 3.0f;
    FAnimStep2 = 0.15f;
    FAnimPos3 = -3.0f;
    FAnimStep3 = 0.075f;
    if (const auto Gains = StartGains()) {
        TellHeld(*Gains); // the start's own gains are taken without signals
        ShowStartGains(*Gains);
    }
    // The one start-up that every way of setting a board up sends: codecs,
    // program, the bands.
    FSession->StartUp(Tuning->Gains(), false);
}

// --fit is fitted here, for the board just found: its optimum over the
// gains that board allows, never a free one held afterwards.
std::optional<TPresetGains> TfrmMain::StartGains() {
    if (!FStart.FitPath.isEmpty())
        if (auto Fitted = LoadStartFit(FStart.FitPath, FMostBoostTenths)) // prints it
            return Fitted;
    return FStart.Gains ? FStart.Gains : BoardStartGains();
}

std::optional<TPresetGains> TfrmMain::BoardStartGains() {
    if (FBoard.isEmpty())
        return LastGainsForStart(); // the unnamed board's, when ticked
    const TBoardBook Book = TBoardBook::Load();
    const TBoardRecord* Board = Book.Find(FBoard);
    if (Board == nullptr)
        return std::nullopt;
    const TBoardStart Start = BoardStartState(*Board, Board->StartWithLast);
    if (!Start.Refusal.isEmpty())
        QMessageBox::warning(nullptr, WindowCaption, Start.Refusal);
    return Start.Gains;
}

void TfrmMain::FindBoard() {
    FBoard.clear();
    FMostBoostTenths = MaxGainTenths;
    const TLineStatus& Status = FLink->Status();
    if (Status.State != ELineState::NoPort) {
        const TBoardBook Book = TBoardBook::Load();
        if (const TBoardRecord* Board =
                BoardOfDevice(Book, FLink->Port().HeldDevice(), Status.Port)) {
            FBoard = Board->Name;
            FMostBoostTenths = Board->MostBoostTenths;
            const std::uint8_t Port = Status.Port;
            (void)ChangeBoard(FBoard, [Port](TBoardRecord& Record) { Record.LastPort = Port; });
        }
    }
    // The sliders stop at the most boost; whatever asks for more is held.
    for (QSlider* Slider : {tbEQ1, tbEQ2, tbEQ3})
        Slider->setMinimum(-FMostBoostTenths);
    Tuning->SetMostBoost(FMostBoostTenths);
    acNameBoard->setEnabled(Status.State != ELineState::NoPort);
    acIdentify->setEnabled(Status.State != ELineState::NoPort);
    LastGains->SetBoard(FBoard);
}

// One box for all the bands that one action asked too much of, and a line
// of the log for each.
void TfrmMain::SayBoostHeld(int Band, int Asked) {
    TellHeld({Band == 0 ? Asked : 0, Band == 1 ? Asked : 0, Band == 2 ? Asked : 0});
}

void TfrmMain::TellHeld(const TPresetGains& Asked) {
    QStringList Held;
    HoldAtMostBoost(Asked, FMostBoostTenths, FBoard.isEmpty() ? tr("this board") : FBoard, Held);
    for (const QString& Line : Held)
        qCWarning(lcBoost).noquote() << Line;
    const bool First = FHeldBoosts.isEmpty();
    FHeldBoosts << Held;
    if (First && !Held.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const QString Text = FHeldBoosts.join(QLatin1Char('\n'));
            FHeldBoosts.clear();
            auto* Box = new QMessageBox(QMessageBox::Information, WindowCaption, Text,
                                        QMessageBox::Ok, this);
            Box->setObjectName(QStringLiteral("boxBoostHeld"));
            Box->setAttribute(Qt::WA_DeleteOnClose);
            Box->setModal(false);
            Box->show();
        });
}

void TfrmMain::NameBoardClick(QObject* /*Sender*/) {
    const TLineStatus& Status = FLink->Status();
    bool Ok = false;
    const QString Name = QInputDialog::getText(this, tr("Name this board"),
                                               tr("Name of the board on %1:").arg(PortName(Status)),
                                               QLineEdit::Normal, FBoard, &Ok);
    if (!Ok)
        return;
    TBoardNaming Naming;
    Naming.Name = Name;
    Naming.Gains = Tuning->AllTenths();
    Naming.Muted = Tuning->Muted();
    QString Problem;
    if (!NameBoard(FLink->Port().HeldDevice(), Status.Port, Naming, Problem)) {
        QMessageBox::warning(this, WindowCaption, tr("The board was not named: %1.").arg(Problem));
        return;
    }
    FindBoard();
    setWindowTitle(LineCaption(Status, FBoard));
}

void TfrmMain::IdentifyClick(QObject* /*Sender*/) {
    PulseMute(
        *this, [this](bool Muted) { FSession->SetMute(Muted); }, Tuning->Muted());
}

// The start-up sends the bands once, so the tuning takes the gains without
// its signals, and the sliders and labels are shown them here.
void TfrmMain::ShowStartGains(const TPresetGains& Gains) {
    {
        const QSignalBlocker Quiet(Tuning);
        Tuning->SetAllTenths(Gains);
    }
    for (std::size_t Band = 0; Band < Gains.size(); ++Band) {
        const QSignalBlocker Quiet(SliderOf(Band));
        SliderOf(Band)->setValue(PositionOfTenths(Tuning->Tenths(Band)));
    }
    ShowGainLabels();
}

void TfrmMain::ShowGainLabels() {
    const TBandGains Gains = Tuning->Gains();
    lbEQ1->setText(GainLabel(Gains[0]));
    lbEQ2->setText(GainLabel(Gains[1]));
    lbEQ3->setText(GainLabel(Gains[2]));
}

QSlider* TfrmMain::SliderOf(std::size_t Band) const {
    const std::array<QSlider*, 3> Sliders{tbEQ1, tbEQ2, tbEQ3};
    return Sliders.at(Band);
}

// A slider that already shows the gain (it raised the change) stays; one
// set from elsewhere follows without raising another.
void TfrmMain::BandChanged(std::size_t Band) {
    {
        const QSignalBlocker Quiet(SliderOf(Band));
        SliderOf(Band)->setValue(PositionOfTenths(Tuning->Tenths(Band)));
    }
    UpdateFilters();
    ShowGainLabels();
}

void TfrmMain::MuteChanged(bool Muted) {
    btMute->setText(Muted ? UnmuteCaption() : MuteCaption());
    FSession->SetMute(Muted);
}

void TfrmMain::FormDestroy(QObject* /*Sender*/) {
    Timer1->stop();
    LastGains->WriteNow();
    FSession.reset();
    FDap.reset();
    FLink.reset();
}

void TfrmMain::LoadProgram() {
    FSession->LoadProgram();
}

void TfrmMain::UpdateFilters() {
    FSession->UpdateFilters(Tuning->Gains());
}

// A port the user chose and cannot have is worth a word; the reason is the
// system's, and it says what to do where it can.
void TfrmMain::ExplainPort(bool Opened) {
    const TLineStatus& Status = FLink->Status();
    if (Opened && !HasReason(Status))
        return;
    QMessageBox::warning(isVisible() ? this : nullptr, WindowCaption, PortProblemText(Status));
}

void TfrmMain::ShowLineStatus(const TLineStatus& Status) {
    LogLineStatus(Status, FShownLineState, FBoard);
    const bool NewlyLost = Status.State == ELineState::Lost && FShownLineState != Status.State;
    FShownLineState = Status.State;
    setWindowTitle(LineCaption(Status, FBoard));
    // A device that is ours, or that we wait for, is found by a second start
    // for that device; one gone for good is not ours any more.
    const bool Held = Status.State != ELineState::NoPort && Status.State != ELineState::Lost;
    if (Held && (Status.State != ELineState::Gone || FServedDevice.isEmpty()))
        FServedDevice = HandOverDevice(FLink->Port().HeldDevice());
    if (!Held)
        FServedDevice.clear();
    FHandOver->Serve(FServedDevice, Status.Port);
    if (NewlyLost)
        ExplainLostPort(Status);
}

// The caption has room for a few words; the box says the rest. It does not
// wait for an answer: this runs inside the session's report, and the user
// may go straight to Select port...
void TfrmMain::ExplainLostPort(const TLineStatus& Status) {
    if (auto* Earlier = findChild<QMessageBox*>(QStringLiteral("boxPortLost")))
        Earlier->close();
    auto* Box =
        new QMessageBox(QMessageBox::Warning, WindowCaption,
                        LostPortText(Status, acSelectPort->shortcut()), QMessageBox::Ok, this);
    Box->setObjectName(QStringLiteral("boxPortLost"));
    Box->setAttribute(Qt::WA_DeleteOnClose);
    Box->setModal(false);
    Box->show();
}

// Cancel keeps the port that was in use.
void TfrmMain::SelectPortClick(QObject* /*Sender*/) {
    const std::uint8_t InUse = FSession->ReleasePort();
    std::int32_t Port = InUse; // 0: the port chosen last time, else 1
    std::int32_t Baud = DefaultBaudRate;
    if (SelectRememberedPort(Port, Baud))
        ExplainPort(FSession->UsePort(static_cast<std::uint8_t>(Port)));
    else
        FSession->KeepPort();
    FindBoard();
    setWindowTitle(LineCaption(FLink->Status(), FBoard));
    activateWindow();
}

void TfrmMain::SetUpAgainClick(QObject* /*Sender*/) {
    FSession->StartUp(Tuning->Gains(), Tuning->Muted());
}

// A second start for our port: its gains as Load preset takes them (one
// step to undo), the whole set-up, or the window to the front; then mute
// when it asked.
QString TfrmMain::TakeHandOver(const THandOver& HandOver) {
    if (FServedDevice.isEmpty() || HandOver.Device != FServedDevice)
        return tr("this window holds another device");
    switch (HandOver.Request) {
    case EHandOverRequest::Gains:
        History->ApplyGains(tr("Hand-over"), HandOver.Gains);
        break;
    case EHandOverRequest::Identify:
        IdentifyClick(acIdentify);
        break;
    case EHandOverRequest::SetUp:
        SetUpAgainClick(acSetUpAgain);
        break;
    case EHandOverRequest::Raise:
        showNormal();
        raise();
        activateWindow();
        break;
    }
    if (HandOver.Mute)
        Tuning->SetMuted(true);
    const TLineStatus& Status = FLink->Status();
    if (Status.State == ELineState::Ready)
        return {};
    return tr("the window took it, but its line is not ready: %1").arg(LineCaption(Status));
}

void TfrmMain::btResetClick(QObject* /*Sender*/) {
    LoadProgram();
    UpdateFilters();
}

// The tuning holds the mute state; the caption names the next press.
void TfrmMain::btMuteClick(QObject* /*Sender*/) {
    Tuning->SetMuted(!Tuning->Muted());
}

// The sweep is one step of the history from its start to its stop.
void TfrmMain::btMoveClick(QObject* /*Sender*/) {
    btMove->setText(CaptionOf(*btMove) == MoveCaption() ? StopCaption() : MoveCaption());
    FMoving = CaptionOf(*btMove) == StopCaption();
    if (FMoving) {
        History->Begin(tr("Sweep"));
        Timer1->start();
    } else {
        Timer1->stop();
        History->End();
    }
}

void TfrmMain::StopSweep() {
    if (FMoving)
        btMoveClick(btMove);
}

// Band by band: each band that really changes sends the three. While the
// sweep runs, Flat is part of its step, and its next tick moves them back.
void TfrmMain::btFlatClick(QObject* /*Sender*/) {
    History->Step(tr("Flat"), [this] { Tuning->SetAllTenths({0, 0, 0}); });
}

void TfrmMain::Timer1Timer(QObject* /*Sender*/) {
    if (!FMoving)
        return;
    tbEQ1->setValue(StepSweep(FAnimPos1, FAnimStep1));
    tbEQ2->setValue(StepSweep(FAnimPos2, FAnimStep2));
    tbEQ3->setValue(StepSweep(FAnimPos3, FAnimStep3));
}

// The slider's gain goes into the tuning, whose change sends it. A change
// event that repeats the position still sends the three bands. A change
// outside any input the history saw (a screen reader's) is a key press.
void TfrmMain::tbEQ1Change(QObject* Sender) {
    for (std::size_t Band = 0; Band < BandFrequencies.size(); ++Band) {
        if (Sender != SliderOf(Band))
            continue;
        const int Tenths = TenthsAt(SliderOf(Band)->value());
        if (Tuning->Tenths(Band) == Tenths) {
            BandChanged(Band);
            continue;
        }
        const bool Unseen = !History->Recording();
        if (Unseen)
            SliderInputBegins(Band, EGainInput::Keys);
        Tuning->SetTenths(Band, Tenths);
        if (Unseen)
            History->End();
    }
}

} // namespace tonvale
