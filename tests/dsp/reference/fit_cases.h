#pragma once

// The cases of fit_reference.py: each file of fit_files/ as the reference
// read it, its source curve on the grid and the exhaustive search's answer.

#include "dsp/band_fit.h"
#include "dsp/other_tool_curves.h"

#include <array>
#include <string>
#include <vector>

namespace tonvale::test {

struct TFitCase {
    std::string File;
    double PreampDb;
    std::string Channel;
    std::vector<TSourceFilter> Filters;
    std::vector<TCurvePoint> Points;
    EFitObjective Objective;
    std::array<int, 3> Tenths;
    double LevelDb; // m, the mean of (bands - source); 0 with the level
    TFitError Mid;
    TFitError Full;
    std::vector<double> SourceDb;
};

// A file fitted again with a most boost below its own optimum.
struct TBoundedFitCase {
    std::string File;
    int MostBoostTenths;
    std::array<int, 3> Tenths;
};

inline const std::vector<TBoundedFitCase>& BoundedFitCases() {
    static const std::vector<TBoundedFitCase> All{
#include "fit_bounded_cases.inc"
    };
    return All;
}

inline const std::vector<TFitCase>& FitCases() {
    static const std::vector<TFitCase> All{
#include "fit_cases.inc"
    };
    return All;
}

} // namespace tonvale::test
