#pragma once

// How the program was asked to start: from the command line, for the main
// window.

#include "dsp/equalizer_numbers.h"
#include "ui/presets/preset_file.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tonvale {

struct TStartOptions {
    std::int32_t Port = 0;             // COM<Port> without the dialog; 0 asks
    QString PresetPath;                // the preset named at start, if any
    QString FitPath;                   // or another tool's file, fitted to the bands
    std::optional<TPresetGains> Gains; // their gains once loaded; 0 dB without
    bool Apply = false;                // --apply: set the board up and exit, no window
    bool Mute = false;                 // with --apply: mute after the start-up
    int WindowNumber = 0;              // the user's windows open before this one
    QString Board;                     // --board: the named board, found wherever it is
    // The board commands, each of which runs alone and exits.
    QString NameBoard;                  // --name-board NAME, the device on Port
    QString ForgetBoard;                // --forget-board NAME
    std::optional<int> MostBoostTenths; // --most-boost, with --name-board
    std::optional<QString> StartPreset; // --start-preset, with --name-board; "" for none
    bool ListBoards = false;            // --list-boards
    bool Identify = false;              // --identify: three mute pulses on the board
    bool OnlyKnown = false;             // --only-known: --apply to a named board only
    int BoardMostBoost = MaxGainTenths; // of the named board started, for its fit
};

} // namespace tonvale
