#include "dsp/band_fit.h"

#include "dsp/coeffs.h"
#include "dsp/other_tool_curves.h"
#include "dsp/response.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif
// Four lanes at once where the processor has them (chosen as it runs: the
// same sums in the same order, so the same bits either way).
#if defined(__GNUC__) && defined(__x86_64__)
#define TONVALE_WIDE_LANES 1
#include <immintrin.h>
#endif

namespace tonvale {

namespace {

constexpr std::size_t Steps = FitSteps;
constexpr std::size_t Points = FitGridPoints;

#ifdef TONVALE_WIDE_LANES
bool WideLanes() {
    static const bool Has = __builtin_cpu_supports("avx");
    return Has;
}
#endif

// In four sums, which the processor adds side by side.
double Dot(const double* A, const double* B) {
    std::array<double, 4> Sum{};
    std::size_t N = 0;
    for (; N + 4 <= Points; N += 4)
        for (std::size_t L = 0; L < 4; ++L)
            Sum[L] += A[N + L] * B[N + L];
    for (; N < Points; ++N)
        Sum[0] += A[N] * B[N];
    return (Sum[0] + Sum[1]) + (Sum[2] + Sum[3]);
}

double Mean(const double* A) {
    double Sum = 0.0;
    for (std::size_t N = 0; N < Points; ++N)
        Sum += A[N];
    return Sum / double(Points);
}

// The means of Count rows of a table, each summed in order as Mean sums it,
// the rows side by side: four chains of additions instead of one.
void MeansOfRows(const double* Table, std::size_t Count, double* Out) {
    constexpr std::size_t Side = 4;
    std::size_t S = 0;
    for (; S + Side <= Count; S += Side) {
        std::array<double, Side> Sum{};
        for (std::size_t N = 0; N < Points; ++N)
            for (std::size_t R = 0; R < Side; ++R)
                Sum[R] += Table[(S + R) * Points + N];
        for (std::size_t R = 0; R < Side; ++R)
            Out[S + R] = Sum[R] / double(Points);
    }
    for (; S < Count; ++S)
        Out[S] = Mean(&Table[S * Points]);
}

// How many vectors DotsWith takes at once.
constexpr std::size_t DotGroup = 5;
using TDotGroup = std::array<const double*, DotGroup>;
using TLaneSums = std::array<std::array<double, 4>, DotGroup>;

// Dot's four sums of each of the group, over the points a multiple of four
// reaches; returns how far that is.
std::size_t LaneSums(const double* Row, const TDotGroup& With, TLaneSums& Sum) {
    std::size_t N = 0;
#if defined(__SSE2__) || defined(_M_X64)
    // Lanes 0 and 1, and 2 and 3.
    __m128d Low[DotGroup];
    __m128d High[DotGroup];
    for (std::size_t C = 0; C < DotGroup; ++C)
        Low[C] = High[C] = _mm_setzero_pd();
    for (; N + 4 <= Points; N += 4) {
        const __m128d R0 = _mm_loadu_pd(Row + N);
        const __m128d R1 = _mm_loadu_pd(Row + N + 2);
        // Unrolled, so that the sums stay in registers.
#pragma GCC unroll 8
        for (std::size_t C = 0; C < DotGroup; ++C) {
            Low[C] = _mm_add_pd(Low[C], _mm_mul_pd(_mm_loadu_pd(With[C] + N), R0));
            High[C] = _mm_add_pd(High[C], _mm_mul_pd(_mm_loadu_pd(With[C] + N + 2), R1));
        }
    }
    for (std::size_t C = 0; C < DotGroup; ++C) {
        _mm_storeu_pd(Sum[C].data(), Low[C]);
        _mm_storeu_pd(Sum[C].data() + 2, High[C]);
    }
#else
    for (; N + 4 <= Points; N += 4)
        for (std::size_t C = 0; C < DotGroup; ++C)
            for (std::size_t L = 0; L < 4; ++L)
                Sum[C][L] += With[C][N + L] * Row[N + L];
#endif
    return N;
}

#ifdef TONVALE_WIDE_LANES
// The same four lanes as one register.
__attribute__((target("avx"))) std::size_t WideLaneSums(const double* Row, const TDotGroup& With,
                                                        TLaneSums& Sum) {
    __m256d Lanes[DotGroup];
    for (std::size_t C = 0; C < DotGroup; ++C)
        Lanes[C] = _mm256_setzero_pd();
    std::size_t N = 0;
    for (; N + 4 <= Points; N += 4) {
        const __m256d R = _mm256_loadu_pd(Row + N);
#pragma GCC unroll 8
        for (std::size_t C = 0; C < DotGroup; ++C)
            Lanes[C] = _mm256_add_pd(Lanes[C], _mm256_mul_pd(_mm256_loadu_pd(With[C] + N), R));
    }
    for (std::size_t C = 0; C < DotGroup; ++C)
        _mm256_storeu_pd(Sum[C].data(), Lanes[C]);
    return N;
}
#endif

// Row's dot products with a group of vectors, each summed as Dot sums it (to
// the same bits), reading Row once for all of them.
std::array<double, DotGroup> DotsWith(const double* Row, const TDotGroup& With) {
    TLaneSums Sum{};
#ifdef TONVALE_WIDE_LANES
    std::size_t N = WideLanes() ? WideLaneSums(Row, With, Sum) : LaneSums(Row, With, Sum);
#else
    std::size_t N = LaneSums(Row, With, Sum);
#endif
    for (; N < Points; ++N)
        for (std::size_t C = 0; C < DotGroup; ++C)
            Sum[C][0] += With[C][N] * Row[N];
    std::array<double, DotGroup> Out{};
    for (std::size_t C = 0; C < DotGroup; ++C)
        Out[C] = (Sum[C][0] + Sum[C][1]) + (Sum[C][2] + Sum[C][3]);
    return Out;
}

// The least of A's first Count in four chains side by side, which a
// search one by one waits on: the same least, the values being finite.
double LeastOf(const double* A, std::size_t Count) {
    std::array<double, 4> Lane;
    Lane.fill(std::numeric_limits<double>::infinity());
    std::size_t K = 0;
    for (; K + 4 <= Count; K += 4)
        for (std::size_t L = 0; L < 4; ++L)
            Lane[L] = std::min(Lane[L], A[K + L]);
    for (; K < Count; ++K)
        Lane[0] = std::min(Lane[0], A[K]);
    return std::min(std::min(Lane[0], Lane[1]), std::min(Lane[2], Lane[3]));
}

// The least of A[K] + B[K] over the first Count steps, two lanes at once where the
// processor has them: the same sums and the same least one either way.
double LeastSum(const double* A, const double* B, std::size_t Count) {
    double Least = std::numeric_limits<double>::infinity();
    std::size_t K = 0;
#if defined(__SSE2__) || defined(_M_X64)
    __m128d Even = _mm_set1_pd(Least);
    __m128d Odd = Even;
    for (; K + 4 <= Count; K += 4) {
        Even = _mm_min_pd(Even, _mm_add_pd(_mm_loadu_pd(A + K), _mm_loadu_pd(B + K)));
        Odd = _mm_min_pd(Odd, _mm_add_pd(_mm_loadu_pd(A + K + 2), _mm_loadu_pd(B + K + 2)));
    }
    double Lanes[2];
    _mm_storeu_pd(Lanes, _mm_min_pd(Even, Odd));
    Least = std::min(Lanes[0], Lanes[1]);
#endif
    for (; K < Count; ++K)
        Least = std::min(Least, A[K] + B[K]);
    return Least;
}

// Three gains of a boost, spread over the range as Chebyshev points: with
// the same of the other bands, a span that every row of every band lies
// within a few hundredths of a dB of (a cut is nearly the boost of its size
// negated).
constexpr std::size_t NodesPerBand = 3;
constexpr std::size_t MaxBasis = 3 * NodesPerBand;
std::array<std::size_t, NodesPerBand> NodeSteps() {
    std::array<std::size_t, NodesPerBand> Nodes{};
    for (std::size_t M = 0; M < NodesPerBand; ++M) {
        const double X = (1.0 - std::cos((double(M) + 0.5) * std::numbers::pi / NodesPerBand)) / 2;
        Nodes[M] = std::size_t(MaxGainTenths + 1 + std::lround(X * (MaxGainTenths - 1)));
    }
    return Nodes;
}

// Each band's rows as coordinates in an orthonormal basis, [coordinate]
// [step], and how far any row lies from the basis's span.
struct TBandCoordinates {
    std::vector<double> Of;
    double Distance = 0.0;
};

// An orthonormal basis of the node rows of all three bands, [vector][grid
// point], by Gram-Schmidt done twice, which keeps it orthonormal to
// rounding; a row that adds nothing new is left out.
std::vector<double> NodeBasis(const std::array<std::vector<double>, 3>& Tables) {
    std::vector<double> Basis;
    for (const std::vector<double>& Table : Tables)
        for (const std::size_t Step : NodeSteps()) {
            std::vector<double> V(Table.begin() + std::ptrdiff_t(Step * Points),
                                  Table.begin() + std::ptrdiff_t((Step + 1) * Points));
            const double Length = std::sqrt(Dot(V.data(), V.data()));
            for (int Pass = 0; Pass < 2; ++Pass)
                for (std::size_t Q = 0; Q < Basis.size(); Q += Points) {
                    const double Along = Dot(&Basis[Q], V.data());
                    for (std::size_t N = 0; N < Points; ++N)
                        V[N] -= Along * Basis[Q + N];
                }
            const double Rest = std::sqrt(Dot(V.data(), V.data()));
            if (Rest <= 1e-9 * Length)
                continue;
            for (const double X : V)
                Basis.push_back(X / Rest);
        }
    return Basis;
}

// The rows of Table in Basis. A row's distance from the span is what its
// coordinates leave of its energy, and a little more for the rounding of
// both.
TBandCoordinates CoordinatesIn(const std::vector<double>& Basis, const std::vector<double>& Table,
                               const std::vector<double>& Energy) {
    const std::size_t Count = Basis.size() / Points;
    TBandCoordinates Result{std::vector<double>(Count * Steps)};
    // The basis's vectors a group at a time; a group short of its size
    // repeats its last, whose product is then not kept.
    constexpr std::size_t Group = DotGroup;
    for (std::size_t S = 0; S < Steps; ++S) {
        const double* const Row = &Table[S * Points];
        double Kept = 0.0;
        for (std::size_t First = 0; First < Count; First += Group) {
            TDotGroup With{};
            for (std::size_t C = 0; C < Group; ++C)
                With[C] = &Basis[std::min(First + C, Count - 1) * Points];
            const std::array<double, Group> Along = DotsWith(Row, With);
            for (std::size_t C = 0; C < Group && First + C < Count; ++C) {
                Result.Of[(First + C) * Steps + S] = Along[C];
                Kept += Along[C] * Along[C];
            }
        }
        Result.Distance = std::max(Result.Distance,
                                   std::sqrt(std::max(Energy[S] - Kept, 0.0) + 1e-12 * Energy[S]));
    }
    return Result;
}

#ifdef TONVALE_WIDE_LANES
// CrossRow's eight steps at a time in two registers; returns how far that
// reaches.
__attribute__((target("avx"))) std::size_t WideCrossRow(const double* Factor, std::size_t Count,
                                                        const double* Of, double* Row) {
    std::size_t J = 0;
    for (; J + 8 <= Steps; J += 8) {
        __m256d S0 = _mm256_setzero_pd(), S1 = S0;
        for (std::size_t D = 0; D < Count; ++D) {
            const __m256d F = _mm256_set1_pd(Factor[D]);
            const double* const At = Of + D * Steps + J;
            S0 = _mm256_add_pd(S0, _mm256_mul_pd(F, _mm256_loadu_pd(At)));
            S1 = _mm256_add_pd(S1, _mm256_mul_pd(F, _mm256_loadu_pd(At + 4)));
        }
        _mm256_storeu_pd(Row + J, S0);
        _mm256_storeu_pd(Row + J + 4, S1);
    }
    return J;
}
#endif

} // namespace

TBandFitter::TBandFitter(const std::array<TFitBand, 3>& Bands) : FFrequencies(FitFrequencies()) {
    const THalfAngleGrid Grid = HalfAngleGrid(FFrequencies);
    constexpr std::size_t Flat = MaxGainTenths;
    std::vector<TBiquadCoeffs> Coeffs(Steps);
    for (std::size_t B = 0; B < 3; ++B) {
        FResponses[B].resize(Steps * Points);
        FEnergy[B].resize(Steps);
        for (std::size_t S = 0; S < Steps; ++S)
            CalcPeakingFilter(Coeffs[S], Bands[B].Freq, Bands[B].Q,
                              GainOfTenths(int(S) - MaxGainTenths));
        const auto Row = [&](std::size_t S) {
            return std::span(&FResponses[B][S * Points], Points);
        };
        // The boosts, then each cut from the boost of its size.
        for (std::size_t S = Flat; S < Steps; ++S)
            BandResponsesDb(Coeffs[S], Grid, Row(S));
        for (std::size_t S = 0; S < Flat; ++S)
            MirroredResponsesDb(Coeffs[S], Coeffs[2 * Flat - S], Row(2 * Flat - S), Grid, Row(S));
        FMean[B].resize(Steps);
        MeansOfRows(FResponses[B].data(), Steps, FMean[B].data());
        for (std::size_t S = 0; S < Steps; ++S)
            FEnergy[B][S] = Dot(Row(S).data(), Row(S).data());
    }
    const std::vector<double> Basis = NodeBasis(FResponses);
    FBasisSize = Basis.size() / Points;
    std::array<double, 3> Distance{};
    for (std::size_t B = 0; B < 3; ++B) {
        TBandCoordinates In = CoordinatesIn(Basis, FResponses[B], FEnergy[B]);
        FCoordinates[B] = std::move(In.Of);
        Distance[B] = In.Distance;
    }
    FCross12.resize(Steps * Steps);
    for (std::size_t J = 0; J < Steps; ++J) {
        CrossRow(1, 2, J, &FCross12[J * Steps]);
        FLeast12.push_back(LeastOf(&FCross12[J * Steps], Steps));
    }
    FCrossError =
        2.0 * (Distance[0] * Distance[1] + Distance[0] * Distance[2] + Distance[1] * Distance[2]);
}

// What a row has outside the basis's span is orthogonal to all of it, so
// the one part of a dot product that the coordinates leave out is that of
// the two rows' rests, at most the product of their distances. Both sum
// the coordinates in the same order, to the same bits.
void TBandFitter::CrossRow(std::size_t A, std::size_t B, std::size_t Step, double* Row) const {
    std::array<double, MaxBasis> Factor{};
    for (std::size_t D = 0; D < FBasisSize; ++D)
        Factor[D] = 2.0 * FCoordinates[A][D * Steps + Step];
    const double* const Of = FCoordinates[B].data();
    // Eight steps at a time, each summed over the basis in its order.
    std::size_t J = 0;
#ifdef TONVALE_WIDE_LANES
    if (WideLanes())
        J = WideCrossRow(Factor.data(), FBasisSize, Of, Row);
#endif
#if defined(__SSE2__) || defined(_M_X64)
    for (; J + 8 <= Steps; J += 8) {
        __m128d S0 = _mm_setzero_pd(), S1 = S0, S2 = S0, S3 = S0;
        for (std::size_t D = 0; D < FBasisSize; ++D) {
            const __m128d F = _mm_set1_pd(Factor[D]);
            const double* const At = Of + D * Steps + J;
            S0 = _mm_add_pd(S0, _mm_mul_pd(F, _mm_loadu_pd(At)));
            S1 = _mm_add_pd(S1, _mm_mul_pd(F, _mm_loadu_pd(At + 2)));
            S2 = _mm_add_pd(S2, _mm_mul_pd(F, _mm_loadu_pd(At + 4)));
            S3 = _mm_add_pd(S3, _mm_mul_pd(F, _mm_loadu_pd(At + 6)));
        }
        _mm_storeu_pd(Row + J, S0);
        _mm_storeu_pd(Row + J + 2, S1);
        _mm_storeu_pd(Row + J + 4, S2);
        _mm_storeu_pd(Row + J + 6, S3);
    }
#endif
    for (; J < Steps; ++J) {
        double Sum = 0.0;
        for (std::size_t D = 0; D < FBasisSize; ++D)
            Sum += Factor[D] * Of[D * Steps + J];
        Row[J] = Sum;
    }
}

double TBandFitter::CrossAt(std::size_t A, std::size_t B, std::size_t Step,
                            std::size_t Other) const {
    double Sum = 0.0;
    for (std::size_t D = 0; D < FBasisSize; ++D)
        Sum += 2.0 * FCoordinates[A][D * Steps + Step] * FCoordinates[B][D * Steps + Other];
    return Sum;
}

// With the means taken out: sum (Ri - mi)(Rj - mj) = sum Ri Rj - N mi mj.
double TBandFitter::TSearch::Centring(const TBandFitter& Of, std::size_t A, std::size_t B,
                                      std::size_t Step, std::size_t Other) const {
    return Centre ? 2.0 * double(Points) * Of.FMean[A][Step] * Of.FMean[B][Other] : 0.0;
}

void TBandFitter::SearchRow(const TSearch& Search, std::size_t A, std::size_t B, std::size_t Step,
                            double* Row) const {
    CrossRow(A, B, Step, Row);
    if (Search.Centre)
        for (std::size_t J = 0; J < Steps; ++J)
            Row[J] -= Search.Centring(*this, A, B, Step, J);
}

double TBandFitter::SearchAt(const TSearch& Search, std::size_t A, std::size_t B, std::size_t Step,
                             std::size_t Other) const {
    return CrossAt(A, B, Step, Other) - Search.Centring(*this, A, B, Step, Other);
}

const double* TBandFitter::Response(std::size_t Band, int Step) const {
    return &FResponses[Band][std::size_t(Step) * Points];
}

// Offset: subtracted from the cascade at every point (the bands' means when
// the level is left out).
double TBandFitter::SquaredError(std::span<const double> TargetDb, const std::array<int, 3>& StepOf,
                                 double Offset) const {
    const double* R0 = Response(0, StepOf[0]);
    const double* R1 = Response(1, StepOf[1]);
    const double* R2 = Response(2, StepOf[2]);
    double Sum = 0.0;
    for (std::size_t N = 0; N < Points; ++N) {
        const double Diff = TargetDb[N] - ((((0.0 + R0[N]) + R1[N]) + R2[N]) - Offset);
        Sum += Diff * Diff;
    }
    return Sum;
}

// |T - R0 - R1 - R2|^2 expands into terms of one band (its energy less twice
// its product with T) and twice the products of two bands, which come from
// the coordinates, within a known bound. Each (i, j) then needs at most a
// pass over k, and none when even the least of each part cannot reach the
// best so far. The expansion rounds differently from the direct sum and its
// crosses are a little off, so every point within a margin above both is
// kept and the direct sum decides.
// Without the level, the target and every response have their means taken
// out, which changes only the energies and the cross products.
std::optional<TFitResult> TBandFitter::Fit(std::span<const double> Given, EFitObjective Objective,
                                           int MostBoostTenths) const {
    if (Given.size() != Points ||
        !std::all_of(Given.begin(), Given.end(), [](double V) { return std::isfinite(V); }))
        return std::nullopt;
    TSearch Search;
    Search.Centre = Objective == EFitObjective::WithoutLevel;
    // The steps from -12.0 dB up to the most boost.
    Search.Allowed =
        std::size_t(std::clamp(MostBoostTenths, -MaxGainTenths, MaxGainTenths) + MaxGainTenths) + 1;
    const std::size_t Allowed = Search.Allowed;
    std::vector<double> Target(Given.begin(), Given.end());
    const double TargetMean = Search.Centre ? Mean(Target.data()) : 0.0;
    for (double& V : Target)
        V -= TargetMean;
    const std::span<const double> TargetDb(Target);
    const auto MeanOf = [&](std::size_t B, std::size_t S) {
        return Search.Centre ? FMean[B][S] : 0.0;
    };
    TOwn& Own = Search.Own;
    for (std::size_t B = 0; B < 3; ++B) {
        Own[B].resize(Steps);
        for (std::size_t S = 0; S < Steps; ++S)
            Own[B][S] = FEnergy[B][S] - double(Points) * MeanOf(B, S) * MeanOf(B, S) -
                        2.0 * Dot(TargetDb.data(), Response(B, int(S)));
    }
    if (Search.Centre) {
        Search.Cross12.resize(Steps * Steps);
        for (std::size_t J = 0; J < Steps; ++J) {
            double* Row = &Search.Cross12[J * Steps];
            SearchRow(Search, 1, 2, J, Row);
            Search.Least12.push_back(LeastOf(Row, Steps));
        }
    }
    const std::vector<double>& C12 = Search.Centre ? Search.Cross12 : FCross12;
    const std::vector<double>& Least12 = Search.Centre ? Search.Least12 : FLeast12;
    const double Scale = Dot(TargetDb.data(), TargetDb.data()) +
                         *std::max_element(FEnergy[0].begin(), FEnergy[0].end()) +
                         *std::max_element(FEnergy[1].begin(), FEnergy[1].end()) +
                         *std::max_element(FEnergy[2].begin(), FEnergy[2].end());
    // The true optimum's expansion lies within twice the crosses' error of
    // the least expansion.
    const double Margin = 1e-7 + 1e-11 * Scale + 2.0 * FCrossError;

    double Best = LocalLeast(Search);
    std::vector<std::pair<double, std::array<int, 3>>> Near;
    std::vector<double> Third(Steps);
    std::vector<double> Cross01(Steps);
    std::vector<double> Cross02(Steps);
    for (std::size_t I = 0; I < Allowed; ++I) {
        SearchRow(Search, 0, 1, I, Cross01.data());
        SearchRow(Search, 0, 2, I, Cross02.data());
        for (std::size_t K = 0; K < Allowed; ++K)
            Third[K] = Own[2][K] + Cross02[K];
        const double LeastThird = LeastOf(Third.data(), Allowed);
        for (std::size_t J = 0; J < Allowed; ++J) {
            const double Base = Own[0][I] + Own[1][J] + Cross01[J];
            const double* Cross = &C12[J * Steps];
            if (Base + (LeastThird + Least12[J]) > Best + Margin + 1e-9 * Scale)
                continue;
            const double Low = LeastSum(Third.data(), Cross, Allowed);
            if (Base + Low > Best + Margin)
                continue;
            for (std::size_t K = 0; K < Allowed; ++K)
                if (Base + Third[K] + Cross[K] <= Best + Margin)
                    Near.push_back({Base + Third[K] + Cross[K], {int(I), int(J), int(K)}});
            Best = std::min(Best, Base + Low);
        }
    }

    // Only a triple weighed by the direct sum can be the answer.
    std::optional<std::array<int, 3>> Chosen;
    double Least = std::numeric_limits<double>::infinity();
    for (const auto& [Expanded, StepOf] : Near) {
        if (Expanded > Best + Margin)
            continue;
        const double Offset = MeanOf(0, std::size_t(StepOf[0])) +
                              MeanOf(1, std::size_t(StepOf[1])) + MeanOf(2, std::size_t(StepOf[2]));
        const double Direct = SquaredError(TargetDb, StepOf, Offset);
        if (!Chosen || Direct < Least) {
            Least = Direct;
            Chosen = StepOf;
        }
    }
    if (!Chosen || !std::isfinite(Least))
        return std::nullopt;

    TFitResult Result;
    for (std::size_t B = 0; B < 3; ++B)
        Result.Tenths[B] = (*Chosen)[B] - MaxGainTenths;
    Result.CascadeDb = CascadeOf(Result.Tenths);
    if (Search.Centre)
        Result.LevelDb = Mean(Result.CascadeDb.data()) - TargetMean;
    std::vector<double> Shifted(Given.begin(), Given.end());
    for (double& V : Shifted)
        V += Result.LevelDb;
    Result.Mid = FitErrorBetween(Shifted, Result.CascadeDb, 100.0, 10000.0);
    Result.Full = FitErrorBetween(Shifted, Result.CascadeDb, 0.0, 1e9);
    return Result;
}

// The expansion, summed as the search sums it.
double TBandFitter::Expanded(const TSearch& Search, std::size_t I, std::size_t J,
                             std::size_t K) const {
    const TOwn& Own = Search.Own;
    const std::vector<double>& C12 = Search.Centre ? Search.Cross12 : FCross12;
    const double Base = Own[0][I] + Own[1][J] + SearchAt(Search, 0, 1, I, J);
    return Base + ((Own[2][K] + SearchAt(Search, 0, 2, I, K)) + C12[J * Steps + K]);
}

// The expansion where moving one band alone no longer lowers it, from 0 dB
// (or the most boost allowed, when that is a cut):
// a bound that the search starts from, so that it keeps few points on its
// way down to the least.
double TBandFitter::LocalLeast(const TSearch& Search) const {
    const std::size_t Start = std::min<std::size_t>(MaxGainTenths, Search.Allowed - 1);
    std::array<std::size_t, 3> At{Start, Start, Start};
    double Value = Expanded(Search, At[0], At[1], At[2]);
    for (bool Moved = true; Moved;) {
        Moved = false;
        for (std::size_t B = 0; B < 3; ++B)
            for (std::size_t S = 0; S < Search.Allowed; ++S) {
                std::array<std::size_t, 3> Try = At;
                Try[B] = S;
                if (const double V = Expanded(Search, Try[0], Try[1], Try[2]); V < Value) {
                    Value = V;
                    At = Try;
                    Moved = true;
                }
            }
    }
    return Value;
}

std::vector<double> TBandFitter::CascadeOf(const std::array<int, 3>& Tenths) const {
    std::vector<double> Db(Points, 0.0);
    for (std::size_t B = 0; B < 3; ++B) {
        // A gain outside the table is clamped to its nearest end, which keeps the row index valid.
        const double* R =
            Response(B, std::clamp(Tenths[B], -MaxGainTenths, MaxGainTenths) + MaxGainTenths);
        for (std::size_t N = 0; N < Points; ++N)
            Db[N] += R[N];
    }
    return Db;
}

TFitError FitErrorBetween(std::span<const double> TargetDb, std::span<const double> CascadeDb,
                          double LowHz, double HighHz) {
    // Computed on the first call and shared by later ones.
    static const std::vector<double> Hz = FitFrequencies();
    double Sum = 0.0;
    TFitError Error;
    std::size_t Count = 0;
    for (std::size_t N = 0; N < Points; ++N) {
        if (Hz[N] < LowHz || Hz[N] > HighHz)
            continue;
        const double Diff = TargetDb[N] - CascadeDb[N];
        Sum += Diff * Diff;
        Error.MaxDb = std::max(Error.MaxDb, std::abs(Diff));
        ++Count;
    }
    // An empty range gives 0 and avoids dividing by zero. Differences of 3 and 4 dB give the root
    // of 25 / 2, about 3.54.
    Error.RmsDb = Count == 0 ? 0.0 : std::sqrt(Sum / double(Count));
    return Error;
}

} // namespace tonvale
