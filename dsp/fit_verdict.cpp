#include "dsp/fit_verdict.h"

#include "dsp/other_tool_curves.h"

#include <cmath>

namespace tonvale {

TFitVerdict JudgeFit(std::span<const double> TargetDb, std::span<const double> CascadeDb) {
    static const std::vector<double> Hz = FitFrequencies();
    const std::size_t Points = Hz.size();
    std::vector<bool> Off(Points);
    std::size_t Count = 0;
    for (std::size_t N = 0; N < Points; ++N) {
        Off[N] = !(std::abs(TargetDb[N] - CascadeDb[N]) <= CloseDb);
        Count += Off[N] ? 1 : 0;
    }
    TFitVerdict Verdict;
    if (double(Count) <= CloseShare * double(Points))
        return Verdict;
    Verdict.Close = false;
    // Runs of points beyond CloseDb, [first, last], those close together
    // joined and the shortest dropped.
    std::vector<std::pair<std::size_t, std::size_t>> Runs;
    for (std::size_t N = 0; N < Points; ++N) {
        if (!Off[N])
            continue;
        if (!Runs.empty() && N - Runs.back().second - 1 <= JoinedGapPoints)
            Runs.back().second = N;
        else
            Runs.push_back({N, N});
    }
    for (const auto& [First, Last] : Runs) {
        if (Last - First + 1 < LeastStretchPoints && First != 0 && Last != Points - 1)
            continue;
        if (First == 0 && Last == Points - 1)
            Verdict.Between.push_back({Hz[First], Hz[Last]});
        else if (First == 0)
            Verdict.BelowHz = Hz[Last + 1];
        else if (Last == Points - 1)
            Verdict.AboveHz = Hz[First - 1];
        else
            Verdict.Between.push_back({Hz[First], Hz[Last]});
    }
    return Verdict;
}

} // namespace tonvale
