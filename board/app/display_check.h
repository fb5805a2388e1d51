#pragma once

// Qt ends a program that finds no display with an abort and a page of plugin
// advice. Between these two calls (around the application object's
// construction) that becomes one line on standard error, which says that
// --headless needs no display, and the board exits with 1.

namespace tonvale::board {

void BeginDisplayCheck();
void EndDisplayCheck();

} // namespace tonvale::board
