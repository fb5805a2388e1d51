/*
 * Swaps in a Qt message handler while the application object is built, so that a fatal message
 * becomes one line on standard error and exit status 1. Other messages go on to the handler that
 * was there before, except those of the platform plugin, which are dropped. That earlier handler
 * sits in one file-wide variable, so the two calls form a pair that does not nest.
 */
#include "board/app/display_check.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tonvale::board {
namespace {

QtMessageHandler Previous = nullptr;

QByteArray Variable(const char* Name) {
    return qEnvironmentVariable(Name).toLocal8Bit();
}

// What is missing, and the way without a display.
QByteArray NoDisplayLine() {
    const QByteArray Platform = Variable("QT_QPA_PLATFORM");
    const QByteArray Display = Variable("DISPLAY");
    const QByteArray Wayland = Variable("WAYLAND_DISPLAY");
    QByteArray Line = "tonvale-board: cannot open its window: ";
    if (!Platform.isEmpty())
        Line += "the display platform QT_QPA_PLATFORM=" + Platform + " could not start";
    else if (Display.isEmpty() && Wayland.isEmpty())
        Line += "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    else
        Line += "the display " +
                (Display.isEmpty() ? "WAYLAND_DISPLAY=" + Wayland : "DISPLAY=" + Display) +
                " cannot be reached";
    return Line + "; tonvale-board --headless needs none";
}

void HandleStartMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
    // The platform plugin's complaints lead up to the fatal one.
    const bool Platform =
        Context.category != nullptr && std::strncmp(Context.category, "qt.qpa", 6) == 0;
    if (Type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayLine().constData());
        std::fflush(stderr);
        // Qt aborts once a handler returns from a fatal message, so this one must not return.
        // _Exit flushes no streams.
        std::_Exit(1);
    }
    if (!Platform && Previous != nullptr)
        Previous(Type, Context, Text);
}

} // namespace

void BeginDisplayCheck() {
    Previous = qInstallMessageHandler(HandleStartMessage);
}

void EndDisplayCheck() {
    qInstallMessageHandler(Previous);
}

} // namespace tonvale::board
