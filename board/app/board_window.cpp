#include "board/app/board_window.h"

#include "board/app/response_plot.h"
#include "board/app/state_text.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStringList>
#include <QStyle>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace tonvale::board {

namespace {

constexpr int LogLines = 5000;
constexpr int RefreshMs = 100;

// The program's main window: its client area, centred on the free area.
constexpr QSize ProgramClient(365, 245);
// What a window manager's frame may add on each side, and above for the
// title bar; and the gap kept between the two frames.
constexpr int FrameSide = 8;
constexpr int FrameTop = 32;
constexpr int WindowGap = 8;
constexpr QSize PreferredSize(900, 700);

QPlainTextEdit* MonospaceText(QWidget* Parent, const QString& Name) {
    auto* Text = new QPlainTextEdit(Parent);
    Text->setObjectName(Name);
    Text->setReadOnly(true);
    Text->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return Text;
}

// A titled box with an empty vertical layout for one widget.
QGroupBox* TitledBox(const QString& Title, QWidget* Parent) {
    auto* Box = new QGroupBox(Title, Parent);
    new QVBoxLayout(Box);
    return Box;
}

template <typename TContent> TContent* Fill(QGroupBox* Box, TContent* Content) {
    Box->layout()->addWidget(Content);
    return Content;
}

} // namespace

QRect DefaultWindowGeometry(const QRect& Available, int PaneWidth, int NeededHeight) {
    QRect Program(QPoint(), ProgramClient);
    Program.moveCenter(Available.center());
    const int Left = Available.left() + FrameSide;
    const int Top = Available.top() + FrameTop;
    const int Beside = Program.left() - FrameSide - WindowGap - FrameSide - Left;
    const int Fits = Available.width() - 2 * FrameSide;
    const int Width =
        std::min(std::max(std::min(Beside, PreferredSize.width()), PaneWidth), std::max(Fits, 0));
    const int Height = std::clamp(std::max(PreferredSize.height(), NeededHeight), 0,
                                  std::max(Available.height() - FrameTop - FrameSide, 0));
    return QRect(Left, Top, Width, Height);
}

bool PanesSideBySide(int Width, int PaneWidth) {
    return Width >= 2 * PaneWidth;
}

TBoardWindow::TBoardWindow(const QString& LinePath, QWidget* Parent)
    : QWidget(Parent), FLinePath(LinePath) {
    setWindowTitle(tr("Tonvale virtual board"));
    BuildLayout();
    PlaceBesideProgram();
    FRefreshTimer = new QTimer(this);
    FRefreshTimer->setInterval(RefreshMs);
    connect(FRefreshTimer, &QTimer::timeout, this, [this] {
        if (FStateDirty)
            RefreshState();
    });
    FRefreshTimer->start();
    ShowMute();
    RefreshState();
}

void TBoardWindow::BuildLayout() {
    auto* Layout = new QVBoxLayout(this);

    auto* Top = new QHBoxLayout();
    FMuteLabel = new QLabel(this);
    FMuteLabel->setObjectName("muteLabel");
    FMuteLabel->setAlignment(Qt::AlignCenter);
    FMuteLabel->setMinimumWidth(160);
    FLineLabel = new QLabel(tr("Line: %1").arg(FLinePath), this);
    FLineLabel->setObjectName("lineLabel");
    FLineLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Top->addWidget(FMuteLabel);
    Top->addWidget(FLineLabel, 1);
    Layout->addLayout(Top);

    auto* Splitter = new QSplitter(Qt::Vertical, this);
    FSplitter = Splitter;
    auto* PlotBox = TitledBox(tr("Magnitude response of the committed bands"), Splitter);
    FPlot = Fill(PlotBox, new TResponsePlot(PlotBox));
    FPlot->setObjectName("responsePlot");
    Splitter->addWidget(PlotBox);

    auto* Lower = new QSplitter(Qt::Horizontal, Splitter);
    FPanes = Lower;
    auto* StateBox = TitledBox(tr("State"), Lower);
    FStateText = Fill(StateBox, MonospaceText(StateBox, "stateText"));
    auto* LogBox = TitledBox(tr("Decoded events"), Lower);
    FLog = Fill(LogBox, MonospaceText(LogBox, "eventLog"));
    // A long event wraps rather than hiding its end at any width.
    FLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    FLog->setMaximumBlockCount(LogLines);
    FLog->setFocusPolicy(Qt::StrongFocus);
    FLog->installEventFilter(this);
    QScrollBar* Scroll = FLog->verticalScrollBar();
    // The reader's own scrolling decides; new lines and resizes only move
    // the range, and a log that follows goes with it.
    connect(Scroll, &QScrollBar::valueChanged, this, [this, Scroll](int Value) {
        if (!FAppending)
            FFollowLog = Value == Scroll->maximum();
    });
    // Page Up and Down move the log with the scroll bar's signals blocked;
    // where the action has left it shows once it is done.
    connect(Scroll, &QScrollBar::actionTriggered, this, [this, Scroll] {
        QTimer::singleShot(0, this,
                           [this, Scroll] { FFollowLog = Scroll->value() == Scroll->maximum(); });
    });
    connect(Scroll, &QScrollBar::rangeChanged, this, [this] {
        if (FFollowLog && !FAppending)
            FollowLog();
    });
    Lower->addWidget(StateBox);
    Lower->addWidget(LogBox);
    Splitter->addWidget(Lower);
    Layout->addWidget(Splitter, 1);
}

// The state's widest line at its font, with the frame, margins and scroll
// bar of its box and of the window around it.
int TBoardWindow::PaneWidth() const {
    const QFontMetrics Metrics(FStateText->font());
    const QStyle* Style = style();
    const int Margins = 2 * (Style->pixelMetric(QStyle::PM_LayoutLeftMargin) +
                             Style->pixelMetric(QStyle::PM_LayoutRightMargin));
    const int Text = Metrics.horizontalAdvance(QString(StateColumns, QLatin1Char('0')));
    const int Document = 2 * qRound(FStateText->document()->documentMargin());
    return Text + Document + 2 * FStateText->frameWidth() +
           Style->pixelMetric(QStyle::PM_ScrollBarExtent) + Margins + 2 * FrameSide;
}

// The box around the text adds its title, margins and frame; a text that
// may need it keeps room for a horizontal scroll bar.
int TBoardWindow::StateBoxHeight() const {
    const QWidget* Box = FStateText->parentWidget();
    const int Chrome = Box->sizeHint().height() - FStateText->sizeHint().height();
    const int Text = StateLinesToShow() * QFontMetrics(FStateText->font()).lineSpacing();
    const int Document = 2 * qRound(FStateText->document()->documentMargin());
    return Chrome + Text + Document + 2 * FStateText->frameWidth() +
           style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void TBoardWindow::PlaceBesideProgram() {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    if (Screen == nullptr) {
        resize(PreferredSize);
        FPanes->setOrientation(PanesSideBySide(width(), PaneWidth()) ? Qt::Horizontal
                                                                     : Qt::Vertical);
        return;
    }
    PlaceOn(Screen->availableGeometry());
}

// The width decides whether the panes stand side by side, and with that
// how much height the state needs: the panes get that, the plot the rest,
// as much as it asks for where the screen has room.
void TBoardWindow::PlaceOn(const QRect& Available) {
    const int Width = DefaultWindowGeometry(Available, PaneWidth()).width();
    const bool SideBySide = PanesSideBySide(Width, PaneWidth());
    FPanes->setOrientation(SideBySide ? Qt::Horizontal : Qt::Vertical);
    const QWidget* LogBox = FLog->parentWidget();
    const int Panes = StateBoxHeight() +
                      (SideBySide ? 0 : FPanes->handleWidth() + LogBox->minimumSizeHint().height());
    const QWidget* PlotBox = FPlot->parentWidget();
    const QMargins Margins = layout()->contentsMargins();
    const int Above = Margins.top() + Margins.bottom() + FMuteLabel->sizeHint().height() +
                      layout()->spacing() + FSplitter->handleWidth();
    const int Needed = Above + PlotBox->sizeHint().height() + Panes;
    setGeometry(DefaultWindowGeometry(Available, PaneWidth(), Needed));
    // The splitters share out the sizes they have: lay them out first.
    layout()->activate();
    // On a screen too short for all of it the plot and the log keep their
    // least useful size, and the state scrolls.
    const int Splits = height() - Above;
    const int PanesGot = std::clamp(Splits - PlotBox->minimumSizeHint().height(), 0, Panes);
    FSplitter->setSizes({Splits - PanesGot, PanesGot});
    if (!SideBySide) {
        const int Stacked = FSplitter->sizes().constLast() - FPanes->handleWidth();
        const int State =
            std::clamp(Stacked - LogBox->minimumSizeHint().height(), 0, StateBoxHeight());
        FPanes->setSizes({State, std::max(Stacked - State, 0)});
    }
}

void TBoardWindow::HandleBytes(const QByteArray& Bytes) {
    const auto Events = FBoard.Feed(std::string_view(Bytes.constData(), std::size_t(Bytes.size())));
    FStateDirty = true;
    if (Events.empty())
        return;
    LogEvents(Events);
    FPlot->SetBands(FBoard.State().Bands);
    ShowMute();
}

void TBoardWindow::HandleLineClosed() {
    FLineLabel->setText(tr("Line: %1 has gone; nothing more will arrive").arg(FLinePath));
}

void TBoardWindow::RefreshState() {
    FStateDirty = false;
    const QString Text = QString::fromStdString(DescribeState(FBoard.State()));
    if (Text == FStateText->toPlainText())
        return;
    // Keep the reader's place in a long register list.
    QScrollBar* Scroll = FStateText->verticalScrollBar();
    const int Position = Scroll->value();
    FStateText->setPlainText(Text);
    Scroll->setValue(Position);
}

void TBoardWindow::LogEvents(const std::vector<TBoardEvent>& Events) {
    QStringList Lines;
    Lines.reserve(qsizetype(Events.size()));
    for (const TBoardEvent& Event : Events) {
        // The program sends codec writes only when it sets the board up (at
        // its start, or again when that set-up was cut), so the first of a
        // run marks a new set-up.
        const bool Codec = std::holds_alternative<TCodecWriteEvent>(Event);
        if (Codec && !FInCodecSetup)
            Lines << tr("──── start-up at %1: codec set-up ────")
                         .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
        FInCodecSetup = Codec;
        Lines << QString::fromStdString(FormatEvent(Event));
    }
    // appendPlainText scrolls to the end by itself; a reader who has
    // scrolled back keeps their lines, less those dropped at the top.
    QScrollBar* Scroll = FLog->verticalScrollBar();
    const bool Following = FFollowLog;
    const int Kept = Scroll->value();
    const int BlocksBefore = FLog->blockCount();
    FAppending = true;
    FLog->appendPlainText(Lines.join('\n'));
    FAppending = false;
    if (Following) {
        FollowLog();
        return;
    }
    const int Dropped = BlocksBefore + int(Lines.size()) - FLog->blockCount();
    Scroll->setValue(std::max(0, Kept - Dropped));
    FFollowLog = false;
}

void TBoardWindow::FollowLog() {
    QScrollBar* Scroll = FLog->verticalScrollBar();
    Scroll->setValue(Scroll->maximum());
    FFollowLog = true;
}

// Ctrl+End (and End) in the log go to the newest line and follow it again.
bool TBoardWindow::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FLog && Event->type() == QEvent::KeyPress) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if (Key->matches(QKeySequence::MoveToEndOfDocument) ||
            (Key->key() == Qt::Key_End && Key->modifiers() == Qt::NoModifier)) {
            FollowLog();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TBoardWindow::ShowMute() {
    const bool Muted = FBoard.State().Muted;
    FMuteLabel->setText(Muted ? tr("MUTED") : tr("Not muted"));
    FMuteLabel->setStyleSheet(Muted ? "QLabel { background: #c00000; color: white; "
                                      "font-weight: bold; padding: 6px; }"
                                    : "QLabel { background: #2e7d32; color: white; "
                                      "padding: 6px; }");
    FPlot->SetMuted(Muted);
}

} // namespace tonvale::board
