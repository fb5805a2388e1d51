// The magnitude response from the fixed-point records, against a direct
// evaluation of the transfer function and the system's own reference records,
// and the cascade's peak against an independent search.

#include "dsp/coeffs.h"
#include "dsp/equalizer_coeffs.h"
#include "dsp/response.h"
#include "dsp/response_peak.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace tonvale {
namespace {

constexpr std::int32_t One = 1 << 24;
constexpr TBiquadCoeffs Identity{One, 0, 0, 0, 0};
constexpr float Q141 = 1.41f;

// |H| straight from its definition, in long double complex arithmetic.
double DirectDb(const TBiquadCoeffs& C, double Hz) {
    using Complex = std::complex<long double>;
    const Complex Z1 =
        std::polar(1.0L, -2.0L * std::numbers::pi_v<long double> * Hz / ProcessorSampleRate);
    const Complex Num = (long double)C.B0 + (long double)C.B1 * Z1 + (long double)C.B2 * Z1 * Z1;
    const Complex Den = (long double)One - (long double)C.A1 * Z1 - (long double)C.A2 * Z1 * Z1;
    return double(20.0L * std::log10(std::abs(Num) / std::abs(Den)));
}

TEST(Response, MatchesTheTransferFunctionForEveryKindOfRecord) {
    std::vector<TBiquadCoeffs> Records{Identity};
    std::mt19937 Random(16);
    std::uniform_int_distribution<int> Tenths(-120, 120);
    for (const float Freq : {300.0f, 1000.0f, 3000.0f, 21600.0f})
        for (int I = 0; I < 20; ++I) {
            TBiquadCoeffs C;
            CalcPeakingFilter(C, Freq, Q141, float(Tenths(Random)) / 10.0f);
            Records.push_back(C);
        }
    // Not a peaking filter: a plain two-pole low-pass and an arbitrary record.
    Records.push_back({One / 16, One / 8, One / 16, One, -One / 2});
    Records.push_back({123456, -7654321, 3333333, 9999999, -4444444});
    const std::vector<double> Hz = LogFrequencies(20.0, 20000.0, 97);
    for (const TBiquadCoeffs& C : Records)
        for (const double F : Hz)
            ASSERT_NEAR(BandResponseDb(C, F), DirectDb(C, F), 1e-6)
                << C.B0 << " " << C.B1 << " " << C.B2 << " " << C.A1 << " " << C.A2 << " at " << F;
}

// Where the terms nearly cancel, at the lowest frequencies of a filter tuned
// high, the result keeps its precision.
TEST(Response, StaysPreciseFarBelowTheBand) {
    TBiquadCoeffs C;
    CalcPeakingFilter(C, 3000.0f, Q141, 12.0f);
    for (const double F : {0.01, 1.0, 20.0})
        EXPECT_NEAR(BandResponseDb(C, F), DirectDb(C, F), 1e-7) << F;
}

TEST(Response, ReferenceRecordsReachTheirGainAtTheirFrequency) {
    struct TCase {
        TBiquadCoeffs Coeffs;
        double Hz;
        double GainDb;
    };
    const TCase Cases[] = {
        {{17006490, -33068192, 16087216, 33068192, -16316489}, 300, 6.0},
        {{16069688, -30454793, 14647898, 30454793, -13940370}, 1000, -6.0},
        {{22753317, -27296082, 6791749, 27296082, -12767851}, 3000, 12.0},
        {{12370722, -20126836, 9414407, 20126836, -5007914}, 3000, -12.0},
        {Identity, 1000, 0.0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Hz);
        EXPECT_NEAR(BandResponseDb(C.Coeffs, C.Hz), C.GainDb, 1e-3);
        // Far from the band a peaking filter passes the signal unchanged.
        EXPECT_NEAR(BandResponseDb(C.Coeffs, 1.0), 0.0, 1e-3);
    }
}

TEST(Response, ZerosAndPolesOnTheCircleAreInfinite) {
    // 1 - z^-2 has zeros at 0 Hz and at half the sampling rate.
    EXPECT_EQ(BandResponseDb({One, 0, -One, 0, 0}, 0.0), -INFINITY);
    EXPECT_EQ(BandResponseDb({One, 0, -One, 0, 0}, 24000.0), -INFINITY);
    // 1 / (1 - z^-1) has its pole at 0 Hz.
    EXPECT_EQ(BandResponseDb({One, 0, 0, One, 0}, 0.0), INFINITY);
}

// Many frequencies at once give what one at a time gives, within the last
// few units of a double, infinities included: records of every kind, and
// one with zeros and one with a pole on the circle at points of the grid;
// a cut as the mirror of a boost as well.
TEST(Response, ManyFrequenciesAtOnceGiveWhatOneAtATimeGives) {
    std::vector<TBiquadCoeffs> Records{Identity, {One, 0, -One, 0, 0}, {One, 0, 0, One, 0}};
    std::mt19937 Random(35);
    std::uniform_int_distribution<int> Tenths(-120, 120);
    for (const float Freq : {20.0f, 300.0f, 1000.0f, 3000.0f, 21600.0f})
        for (int I = 0; I < 40; ++I) {
            TBiquadCoeffs C;
            CalcPeakingFilter(C, Freq, Random() % 2 ? Q141 : 0.3f, float(Tenths(Random)) / 10.0f);
            Records.push_back(C);
        }
    Records.push_back({123456, -7654321, 3333333, 9999999, -4444444});
    std::vector<double> Hz = LogFrequencies(20.0, 20000.0, 301);
    Hz.insert(Hz.begin(), 0.0);
    Hz.push_back(24000.0);
    const THalfAngleGrid Grid = HalfAngleGrid(Hz);
    const auto ExpectOneAtATime = [&](const TBiquadCoeffs& C, const std::vector<double>& Db) {
        for (std::size_t I = 0; I < Hz.size(); ++I) {
            const double One = BandResponseDb(C, Hz[I]);
            if (std::isinf(One))
                ASSERT_EQ(Db[I], One) << C.B0 << " " << C.B2 << " " << C.A1 << " at " << Hz[I];
            else
                ASSERT_NEAR(Db[I], One, 1e-13 * std::max(1.0, std::abs(One)))
                    << C.B0 << " " << C.B1 << " " << C.B2 << " " << C.A1 << " " << C.A2 << " at "
                    << Hz[I];
        }
    };
    std::vector<double> Db(Hz.size());
    for (const TBiquadCoeffs& C : Records) {
        BandResponsesDb(C, Grid, Db);
        ExpectOneAtATime(C, Db);
    }
    // A cut from the boost of its size, and from records that mirror
    // nothing, which it computes as they are.
    std::vector<double> Mirror(Hz.size());
    for (int I = 0; I < 100; ++I) {
        const float Freq = I % 3 == 0 ? 300.0f : I % 3 == 1 ? 1000.0f : 3000.0f;
        const float Q = I % 2 == 0 ? Q141 : 0.3f;
        const float Gain = float(std::abs(Tenths(Random)) + 1) / 10.0f;
        TBiquadCoeffs Cut;
        TBiquadCoeffs Boost;
        CalcPeakingFilter(Cut, Freq, Q, -Gain);
        CalcPeakingFilter(Boost, Freq, Q, Gain);
        for (const TBiquadCoeffs& Other : {Boost, Records[std::size_t(I) % Records.size()]}) {
            BandResponsesDb(Other, Grid, Mirror);
            MirroredResponsesDb(Cut, Other, Mirror, Grid, Db);
            ExpectOneAtATime(Cut, Db);
        }
    }
}

TEST(Response, LogFrequenciesRunFromEndToEndWithTheExactOnesInPlace) {
    // Tenths of a decade; 2000 Hz is a point of them but for rounding, 20 Hz
    // is the first, 300 Hz lies between two and 50 kHz is out of range.
    const std::array<double, 4> Exact{300.0, 2000.0, 20.0, 50000.0};
    const std::vector<double> Hz = LogFrequencies(20.0, 20000.0, 31, Exact);
    ASSERT_EQ(Hz.size(), 32u);
    EXPECT_EQ(Hz.front(), 20.0);
    EXPECT_NEAR(Hz.back(), 20000.0, 1e-9);
    EXPECT_TRUE(std::is_sorted(Hz.begin(), Hz.end()));
    EXPECT_EQ(std::count(Hz.begin(), Hz.end(), 300.0), 1);
    EXPECT_EQ(std::count(Hz.begin(), Hz.end(), 2000.0), 1);
    for (std::size_t I = 1; I < Hz.size(); ++I)
        if (Hz[I - 1] != 300.0 && Hz[I] != 300.0) {
            EXPECT_NEAR(Hz[I] / Hz[I - 1], std::pow(10.0, 0.1), 1e-9) << I;
        }
}

TEST(Response, CascadeIsTheSumOfItsBands) {
    std::array<TBiquadCoeffs, 3> Bands;
    CalcPeakingFilter(Bands[0], 300.0f, Q141, 7.5f);
    CalcPeakingFilter(Bands[1], 1000.0f, Q141, -11.2f);
    CalcPeakingFilter(Bands[2], 3000.0f, Q141, 3.1f);
    const TResponseCurve Curve = CalcResponse(Bands, LogFrequencies(20.0, 20000.0, 50));
    ASSERT_EQ(Curve.Bands.size(), 3u);
    for (std::size_t I = 0; I < Curve.Frequencies.size(); ++I) {
        double Sum = 0;
        for (std::size_t B = 0; B < 3; ++B) {
            EXPECT_EQ(Curve.Bands[B][I], BandResponseDb(Bands[B], Curve.Frequencies[I]));
            Sum += Curve.Bands[B][I];
        }
        EXPECT_NEAR(Curve.Cascade[I], Sum, 1e-12);
        // The peak's figures come from the same sum as the curve.
        EXPECT_EQ(CascadeDb(Bands, Curve.Frequencies[I]), Curve.Cascade[I]);
    }
    EXPECT_EQ(CalcResponse({}, {100.0}).Cascade, std::vector<double>{0.0});
}

struct TPeakCase {
    std::array<int, 3> Tenths;
    double Db;
    double Hz;
};

// The cascade's largest value from 20 Hz to 20 kHz, against the reference's
// search of 200,001 points (reference/peak_reference.py regenerates it): by
// a search of its own, and from a curve of the cascade as the response
// window plots it (400 points and the band centres), also where two peaks
// are a hair apart.
TEST(ResponsePeak, IsTheCascadesLargestValueAndWhereItIs) {
    const TPeakCase Cases[] = {
#include "reference/peak_cases.inc"
    };
    const std::array<double, 3> Centres{300.0, 1000.0, 3000.0};
    const std::vector<double> Plotted = LogFrequencies(20.0, 20000.0, 400, Centres);
    for (const TPeakCase& C : Cases) {
        const TBandCoeffsSet Bands = EqualizerCoeffs(
            {GainOfTenths(C.Tenths[0]), GainOfTenths(C.Tenths[1]), GainOfTenths(C.Tenths[2])});
        const std::array<std::pair<const char*, TResponsePeak>, 2> Found{
            {{"searched", CascadePeak(Bands, 20.0, 20000.0)},
             {"from the curve", CurvePeak(Bands, CalcResponse(Bands, Plotted))}}};
        for (const auto& [How, Peak] : Found) {
            SCOPED_TRACE(::testing::Message()
                         << C.Tenths[0] << " " << C.Tenths[1] << " " << C.Tenths[2] << ", " << How);
            EXPECT_NEAR(Peak.Db, C.Db, 1e-3);
            EXPECT_GE(Peak.Hz, 20.0);
            EXPECT_LE(Peak.Hz, 20000.0);
            // A flat cascade has its largest value everywhere.
            if (C.Tenths != std::array<int, 3>{0, 0, 0}) {
                EXPECT_NEAR(Peak.Hz / C.Hz, 1.0, 1e-3);
            }
        }
    }
    EXPECT_EQ(CurvePeak(std::span<const TBiquadCoeffs>{}, TResponseCurve{}).Db, 0.0);
}

} // namespace
} // namespace tonvale
