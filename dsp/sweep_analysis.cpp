#include "dsp/sweep_analysis.h"

#include "dsp/other_tool_curves.h"
#include "dsp/real_fft.h"
#include "dsp/response.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

namespace tonvale {

namespace {

// A peak that carries less of the deconvolution's energy than this against
// the mean is no sweep: noise gives a few, the sweep many thousands.
constexpr double LeastPeakToMean = 1000.0;
// Clipping shows as a run of samples at full scale.
constexpr std::size_t ClippedRun = 3;

double HalfHann(double Fraction) {
    return 0.5 - 0.5 * std::cos(std::numbers::pi * Fraction);
}

std::size_t Samples(double Seconds, double RateHz) {
    return static_cast<std::size_t>(std::lround(Seconds * RateHz));
}

std::size_t PowerOfTwoAtLeast(std::size_t Count) {
    std::size_t Size = 2;
    while (Size < Count)
        Size *= 2;
    return Size;
}

std::size_t PeakIndex(std::span<const float> Response) {
    std::size_t Peak = 0;
    for (std::size_t N = 1; N < Response.size(); ++N)
        if (std::abs(Response[N]) > std::abs(Response[Peak]))
            Peak = N;
    return Peak;
}

bool Clipped(std::span<const float> Recording) {
    std::size_t Run = 0;
    for (const float Sample : Recording) {
        Run = std::abs(Sample) >= ClipLevel ? Run + 1 : 0;
        if (Run >= ClippedRun)
            return true;
    }
    return false;
}

double PeakDbfs(std::span<const float> Recording) {
    float Peak = 0.0f;
    for (const float Sample : Recording)
        Peak = std::max(Peak, std::abs(Sample));
    return Peak > 0.0f ? 20.0 * std::log10(double(Peak)) : -std::numeric_limits<double>::infinity();
}

// The mean power of the bins within WidthOctaves around each frequency, in
// dB, or the power interpolated between the two nearest bins where fewer
// than two lie within. Kept inside the sweep's own range.
std::vector<double> PowerCurveDb(std::span<const double> Power, double BinHz,
                                 std::span<const double> Hz, double WidthOctaves,
                                 const TSweepShape& Shape) {
    std::vector<double> Db(Hz.size());
    const double Half = std::exp2(WidthOctaves / 2.0);
    const double LastBin = double(Power.size() - 1);
    for (std::size_t K = 0; K < Hz.size(); ++K) {
        const double Low = std::max(Hz[K] / Half, Shape.StartHz) / BinHz;
        const double High = std::min(Hz[K] * Half, Shape.EndHz) / BinHz;
        const auto First = static_cast<std::size_t>(std::ceil(std::min(Low, LastBin)));
        const auto Last = static_cast<std::size_t>(std::floor(std::min(High, LastBin)));
        double Mean = 0.0;
        if (Last >= First + 1) {
            for (std::size_t B = First; B <= Last; ++B)
                Mean += Power[B];
            Mean /= double(Last - First + 1);
        } else {
            const double At = std::min(Hz[K] / BinHz, LastBin - 1.0);
            const auto Below = static_cast<std::size_t>(At);
            const double Part = At - double(Below);
            Mean = Power[Below] * (1.0 - Part) + Power[Below + 1] * Part;
        }
        Db[K] = 10.0 * std::log10(Mean);
    }
    return Db;
}

std::vector<double> Difference(const std::vector<double>& A, const std::vector<double>& B) {
    std::vector<double> D(A.size());
    for (std::size_t K = 0; K < A.size(); ++K)
        D[K] = A[K] - B[K];
    return D;
}

} // namespace

std::vector<double> FineFrequencies() {
    return LogFrequencies(20.0, 20000.0, FinePoints);
}

TSweepAnalyser::TSweepAnalyser(const TSweepShape& Shape, double RateHz)
    : FShape(Shape), FRate(RateHz), FInverse(InverseFilter(Shape, RateHz)),
      FBefore(Samples(WindowBeforeSeconds, RateHz)), FAfter(Samples(WindowAfterSeconds, RateHz)),
      FSpectrumSize(PowerOfTwoAtLeast(std::max(Samples(1.0, RateHz), 4 * (FBefore + FAfter)))) {
    const std::vector<float> Self = Deconvolve(SweepSamples(Shape, RateHz));
    FSelf = WindowedSpectrum(Self, PeakIndex(Self));
}

std::vector<float> TSweepAnalyser::Deconvolve(std::span<const float> Recording) const {
    const std::size_t Length = Recording.size() + FInverse.size() - 1;
    const TRealFft Fft(FastFftSize(Length));
    std::vector<float> Time(Fft.Size(), 0.0f);
    std::vector<std::complex<float>> Signal(Fft.Size() / 2 + 1), Filter(Fft.Size() / 2 + 1);
    std::copy(Recording.begin(), Recording.end(), Time.begin());
    Fft.Forward(Time, Signal);
    std::fill(Time.begin(), Time.end(), 0.0f);
    std::copy(FInverse.begin(), FInverse.end(), Time.begin());
    Fft.Forward(Time, Filter);
    const float Scale = 1.0f / float(Fft.Size());
    for (std::size_t B = 0; B < Signal.size(); ++B)
        Signal[B] *= Filter[B] * Scale;
    Fft.Inverse(Signal, Time);
    Time.resize(Length);
    return Time;
}

std::vector<std::complex<float>> TSweepAnalyser::WindowedSpectrum(std::span<const float> Response,
                                                                  std::size_t Peak) const {
    std::vector<float> Time(FSpectrumSize, 0.0f);
    const std::size_t Flat = FAfter / 2;
    for (std::size_t I = 0; I < FBefore + FAfter; ++I) {
        double Weight = 1.0;
        if (I < FBefore)
            Weight = HalfHann(double(I) / double(FBefore));
        else if (I >= FBefore + Flat)
            Weight = HalfHann(double(FBefore + FAfter - I) / double(FAfter - Flat));
        Time[I] = static_cast<float>(Response[Peak - FBefore + I] * Weight);
    }
    const TRealFft Fft(FSpectrumSize);
    std::vector<std::complex<float>> Spectrum(FSpectrumSize / 2 + 1);
    Fft.Forward(Time, Spectrum);
    return Spectrum;
}

EAnalysisProblem LevelProblem(std::span<const float> Recording) {
    if (PeakDbfs(Recording) < QuietestPeakDbfs)
        return EAnalysisProblem::TooQuiet;
    return Clipped(Recording) ? EAnalysisProblem::Clipped : EAnalysisProblem::None;
}

TAnalysis TSweepAnalyser::Analyse(std::span<const float> Recording) const {
    TAnalysis Result;
    if (Recording.size() < FInverse.size()) {
        Result.Problem = EAnalysisProblem::TooShort;
        return Result;
    }
    Result.PeakDbfs = PeakDbfs(Recording);
    Result.Problem = LevelProblem(Recording);
    if (Result.Problem != EAnalysisProblem::None)
        return Result;
    const std::vector<float> Response = Deconvolve(Recording);
    const std::size_t Peak = PeakIndex(Response);
    double Energy = 0.0;
    for (const float Sample : Response)
        Energy += double(Sample) * Sample;
    const double PeakPower = double(Response[Peak]) * Response[Peak];
    if (Peak < FBefore || Peak + FAfter > Response.size() ||
        PeakPower * double(Response.size()) < LeastPeakToMean * Energy) {
        Result.Problem = EAnalysisProblem::NoSweep;
        return Result;
    }
    // The inverse filter puts the sweep's start at its own last sample.
    Result.SweepStartSeconds = (double(Peak) - double(FInverse.size() - 1)) / FRate;

    const std::vector<std::complex<float>> Spectrum = WindowedSpectrum(Response, Peak);
    std::vector<double> Power(Spectrum.size());
    for (std::size_t B = 0; B < Spectrum.size(); ++B)
        Power[B] = std::norm(std::complex<double>(Spectrum[B]) / std::complex<double>(FSelf[B]));
    const double BinHz = FRate / double(FSpectrumSize);
    Result.Curve.GridDb = PowerCurveDb(Power, BinHz, FitFrequencies(), PointWidthOctaves, FShape);
    Result.Curve.FineHz = FineFrequencies();
    Result.Curve.FineDb =
        PowerCurveDb(Power, BinHz, Result.Curve.FineHz, PointWidthOctaves, FShape);
    Result.Curve.SmoothDb =
        PowerCurveDb(Power, BinHz, Result.Curve.FineHz, SmoothingOctaves, FShape);
    return Result;
}

TMeasuredCurve RelativeCurve(const TMeasuredCurve& Measured, const TMeasuredCurve& Reference) {
    TMeasuredCurve Relative;
    Relative.GridDb = Difference(Measured.GridDb, Reference.GridDb);
    Relative.FineHz = Measured.FineHz;
    Relative.FineDb = Difference(Measured.FineDb, Reference.FineDb);
    Relative.SmoothDb = Difference(Measured.SmoothDb, Reference.SmoothDb);
    return Relative;
}

} // namespace tonvale
