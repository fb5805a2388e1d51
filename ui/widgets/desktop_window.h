#pragma once

// What a desktop expects of the program's windows: the program's name on
// their captions and boxes, its icon, and a main window that opens centred
// by its frame and takes the keyboard focus.

#include <QIcon>
#include <QPoint>
#include <QString>

class QWidget;

namespace tonvale {

// The caption of every window and box while all is well.
inline const QString WindowCaption = QStringLiteral("Tonvale");

// The program's icon, from the program's own resources.
QIcon ProgramIcon();

// When Window is first shown: centres its frame, title bar included, on the
// free area of its screen, and asks for the keyboard focus, which no window
// manager hands over after a modal dialog closes. A frame that the window
// manager adds a moment later re-centres it, unless the user has begun to
// use the window.
// Offset moves it from the centre, for a window that is not the first.
void CentreAndFocusWhenShown(QWidget& Window, QPoint Offset = {});

// How far the Number-th window of a program opens from the first, down and
// to the right as desktops cascade them: a title bar's height a step, and
// back to the first after a few.
QPoint CascadeOffset(int Number);

} // namespace tonvale
