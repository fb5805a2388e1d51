#pragma once

// Qt ends a program that finds no display with an abort and a page of plugin
// advice. Between these two calls (around the application object's
// construction) that becomes one line on standard error, saying what is
// missing and what to set, and exit status 1.

namespace tonvale {

void BeginDisplayCheck(const char* Program);
void EndDisplayCheck();

} // namespace tonvale
