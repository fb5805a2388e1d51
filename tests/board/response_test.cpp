// The response the board plots, from the fixed-point integers.

#include "board/decoder/band_reading.h"
#include "board/decoder/response.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tonvale::board {
namespace {

constexpr std::int32_t One = 1 << 24;
const TBandCoeffs Identity{One, 0, 0, 0, 0};

// Reference records of the peaking filter at Q 1.41, 48 kHz.
const TBandCoeffs Boost300{17006490, -33068192, 16087216, 33068192, -16316489}; // +6 dB
const TBandCoeffs Cut1000{16069688, -30454793, 14647898, 30454793, -13940370};  // -6 dB
const TBandCoeffs Boost3000{22753317, -27296082, 6791749, 27296082, -12767851}; // +12 dB

// The reference records read back as the band settings that made them.
TEST(BoardBandReading, ReadsFrequencyGainAndQFromTheIntegers) {
    struct TCase {
        TBandCoeffs Coeffs;
        const char* Shown;
        double Hz;
        double GainDb;
    };
    const TCase Cases[] = {
        {Boost300, "300 Hz  +6.0 dB  Q 1.41", 300, 6.0},
        {Cut1000, "1 kHz  -6.0 dB  Q 1.41", 1000, -6.0},
        {Boost3000, "3 kHz  +12.0 dB  Q 1.41", 3000, 12.0},
        {{12370722, -20126836, 9414407, 20126836, -5007914},
         "3 kHz  -12.0 dB  Q 1.41",
         3000,
         -12.0},
        {{18426259, 28760565, 11814389, -28760565, -13463431},
         "21.6 kHz  +6.0 dB  Q 1.41",
         21600,
         6.0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Shown);
        EXPECT_EQ(DescribeBand(C.Coeffs), C.Shown);
        const auto Reading = ReadPeakingBand(C.Coeffs);
        ASSERT_TRUE(Reading.has_value());
        EXPECT_NEAR(Reading->FreqHz, C.Hz, 0.05);
        EXPECT_NEAR(Reading->GainDb, C.GainDb, 1e-3);
        EXPECT_NEAR(Reading->Q, 1.41, 1e-3);
        EXPECT_FALSE(Reading->PassThrough);
    }
}

TEST(BoardBandReading, PassThroughAndOtherFiltersAreSaidSo) {
    EXPECT_EQ(DescribeBand(Identity), "pass-through  0.0 dB");
    // The program's bands keep their names at 0 dB; the offset tells them.
    EXPECT_EQ(DescribeBand(0, Identity), "300 Hz   0.0 dB  pass-through");
    EXPECT_EQ(DescribeBand(8, Identity), "1 kHz   0.0 dB  pass-through");
    EXPECT_EQ(DescribeBand(16, Identity), "3 kHz   0.0 dB  pass-through");
    EXPECT_EQ(DescribeBand(24, Identity), "pass-through  0.0 dB");
    EXPECT_EQ(DescribeBand(0, Boost300), "300 Hz  +6.0 dB  Q 1.41");
    EXPECT_TRUE(ReadPeakingBand(Identity)->PassThrough);
    const TBandCoeffs NotPeaking[] = {
        {Boost300.B0, Boost300.B1, Boost300.B2, Boost300.A1 + 1, Boost300.A2}, // A1 != -B1
        {One, -2 * One, One, 2 * One, -One}, // 0 Hz: no gain to read
        {0, 0, 0, 0, 0},
        {One / 2, 0, One / 2, 0, 0}, // b0 = b2: no peak
        {One, 0, One / 4, 0, 0},     // b0 + b2 is not 1 + a2
    };
    for (const TBandCoeffs& C : NotPeaking) {
        EXPECT_EQ(ReadPeakingBand(C), std::nullopt);
        EXPECT_EQ(DescribeBand(C), "not a peaking filter");
    }
}

TEST(BoardResponse, IdentityIsZeroDbEverywhere) {
    for (const double Hz : {20.0, 300.0, 1000.0, 12345.0, 20000.0}) {
        SCOPED_TRACE(Hz);
        EXPECT_NEAR(BandMagnitudeDb(Identity, Hz), 0.0, 1e-12);
        EXPECT_EQ(CascadeMagnitudeDb({}, Hz), 0.0);
    }
}

TEST(BoardResponse, PeakingRecordsReachTheirGainAtTheirFrequency) {
    struct TCase {
        TBandCoeffs Coeffs;
        double Hz;
        double GainDb;
    };
    for (const TCase& C :
         {TCase{Boost300, 300, 6.0}, TCase{Cut1000, 1000, -6.0}, TCase{Boost3000, 3000, 12.0}}) {
        SCOPED_TRACE(C.Hz);
        // The gain factor is a single-precision float; the peak is within 0.001 dB.
        EXPECT_NEAR(BandMagnitudeDb(C.Coeffs, C.Hz), C.GainDb, 1e-3);
        // The centre is the extreme: half an octave away the gain is smaller.
        EXPECT_LT(std::abs(BandMagnitudeDb(C.Coeffs, C.Hz * 1.41)), std::abs(C.GainDb) - 1);
        EXPECT_LT(std::abs(BandMagnitudeDb(C.Coeffs, C.Hz / 1.41)), std::abs(C.GainDb) - 1);
        // Far from the centre a peaking filter passes unchanged.
        EXPECT_NEAR(BandMagnitudeDb(C.Coeffs, 20.0 * C.Hz / 3000.0), 0.0, 0.1);
        EXPECT_TRUE(IsStable(C.Coeffs));
    }
}

TEST(BoardResponse, CascadeAddsTheBandsInDb) {
    const std::map<std::uint8_t, TBandCoeffs> Bands{{0, Boost300}, {8, Cut1000}, {16, Boost3000}};
    for (const double Hz : {100.0, 300.0, 1000.0, 3000.0}) {
        SCOPED_TRACE(Hz);
        EXPECT_NEAR(CascadeMagnitudeDb(Bands, Hz),
                    BandMagnitudeDb(Boost300, Hz) + BandMagnitudeDb(Cut1000, Hz) +
                        BandMagnitudeDb(Boost3000, Hz),
                    1e-9);
    }
}

TEST(BoardResponse, PolesAndZerosOnTheUnitCircle) {
    // Denominator 2^24 (1 - z^-1)^2: a double pole at 0 Hz.
    const TBandCoeffs PoleAtDc{One, 0, 0, 2 * One, -One};
    EXPECT_EQ(BandMagnitudeDb(PoleAtDc, 0.0), INFINITY);
    EXPECT_FALSE(IsStable(PoleAtDc));
    // Numerator 2^24 (1 - z^-1): a zero at 0 Hz.
    EXPECT_EQ(BandMagnitudeDb(TBandCoeffs{One, -One, 0, 0, 0}, 0.0), -INFINITY);

    EXPECT_TRUE(IsStable(Identity));
    EXPECT_FALSE(IsStable(TBandCoeffs{One, 0, 0, 0, -One}));    // |a2| = 1
    EXPECT_FALSE(IsStable(TBandCoeffs{One, 0, 0, One + 1, 0})); // a real pole beyond 1
    EXPECT_TRUE(IsStable(TBandCoeffs{One, 0, 0, One - 1, 0}));
}

} // namespace
} // namespace tonvale::board
