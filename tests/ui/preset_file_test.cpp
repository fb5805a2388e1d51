// Preset files: what is read as tools write them, what is refused and on
// which line, and that every gain the window can show comes back exactly.

#include "support/result_check.h"
#include "support/scratch_files.h"
#include "ui/presets/preset_file.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <clocale>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}

namespace tonvale {
namespace {

QByteArray ReadAll(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("(unreadable)");
}

bool WriteAll(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size();
}

// ---- Files that load -------------------------------------------------

struct TGoodFile {
    const char* Name;
    QByteArray Text;
    TPresetGains Gains;
};

// A case reads as its name in the test list and in a failure.
void PrintTo(const TGoodFile& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class GoodPresetFile : public ::testing::TestWithParam<TGoodFile> {};

TEST_P(GoodPresetFile, LoadsWithItsGains) {
    const TPresetRead Read = ParsePreset(GetParam().Text);
    ASSERT_TRUE(Read.Ok()) << Read.Error().Text().toStdString();
    EXPECT_EQ(Read.Value(), GetParam().Gains);
}

const QByteArray OwnPreset = "# Tonvale preset\n"
                             "Filter 1: ON PK Fc 300 Hz Gain 6.0 dB Q 1.41\n"
                             "Filter 2: ON PK Fc 1000 Hz Gain -6.0 dB Q 1.41\n"
                             "Filter 3: ON PK Fc 3000 Hz Gain 4.5 dB Q 1.41\n";

// A room-measurement tool's export: its header runs from "Filter Settings
// file" to the first filter line.
const QByteArray MeasurementExport =
    "Filter Settings file\r\n"
    "\r\n"
    "Room EQ V5.20.13\r\n"
    "Dated: Dec 24, 2026, 6:03:11 PM\r\n"
    "\r\n"
    "Notes: living room, left speaker; mic at 1.2 m\r\n"
    "\r\n"
    "Equaliser: Generic\r\n"
    "Left speaker, 24 Dec\r\n"
    "Filter  1: ON  PK       Fc   300.0 Hz  Gain  -9.60 dB  Q  1.410\r\n"
    "Filter  2: ON  PK       Fc    1000 Hz  Gain   3.00 dB  Q  1.410\r\n"
    "Filter  3: ON  None\r\n"
    "Filter  4: OFF PK       Fc      50 Hz  Gain   2.00 dB  Q  4.000\r\n"
    "Filter  5: ON  None\r\n";

INSTANTIATE_TEST_SUITE_P(
    Variants, GoodPresetFile,
    ::testing::Values(
        TGoodFile{"Own", OwnPreset, {60, -60, 45}},
        TGoodFile{"MeasurementExport", MeasurementExport, {-96, 30, 0}},
        TGoodFile{
            "ByteOrderMarkAndCrLf",
            "\xEF\xBB\xBF# saved elsewhere\r\nFilter 1: ON PK Fc 300 Hz Gain 1.5 dB Q 1.41\r\n",
            {15, 0, 0}},
        TGoodFile{"FilterWithoutNumber",
                  "Filter: ON PK Fc 1000 Hz Gain 2 dB Q 1.41\n"
                  "Filter: ON PK Fc 3000 Hz Gain -2 dB Q 1.41\n",
                  {0, 20, -20}},
        TGoodFile{"AnySpacing",
                  "  Filter 3 :\tON   PK  Fc 3000 Hz\tGain -0.5 dB   Q 1.41   \n"
                  "Filter1:ON PK Fc300Hz Gain+12dB Q1.41",
                  {120, 0, -5}},
        // Units as the tools write them, or leave them out.
        TGoodFile{"Units",
                  "Filter 1: ON PK Fc 300 Gain 1 Q 1.41\n"
                  "Filter 2: ON PK Fc 1 kHz Gain 2dB Q 1.41\n"
                  "Filter 3: ON PK Fc 3.000kHz Gain 3 dB Q 1.41\n",
                  {10, 20, 30}},
        TGoodFile{"TabsAndExponents",
                  "Filter 1:\tON\tPK\tFc\t3e2 Hz\tGain\t-1.25e0 dB\tQ\t1.41\n"
                  "Preamp:\t0dB\n",
                  {-13, 0, 0}},
        TGoodFile{"CodePageInTheHeader",
                  "Filter Settings file\nDated: 3 M\xE4rz 2027\nNotes: K\xFC"
                  "che\n" +
                      OwnPreset,
                  {60, -60, 45}},
        TGoodFile{"AnyCase", "filter 2: on pk fc 1000 hz gain -12 db q 1.41\n", {0, -120, 0}},
        TGoodFile{"MoreDecimals",
                  "Filter 1: ON PK Fc 0300.000 Hz Gain -11.900 dB Q 1.4100\n"
                  "Filter 2: ON PK Fc 1000.0 Hz Gain 0.000 dB Q 01.41\n",
                  {-119, 0, 0}},
        TGoodFile{"OffAndNoneSkipped",
                  "Filter 1: OFF PK Fc 300 Hz Gain 6 dB Q 1.41\n"
                  "Filter 2: OFF LS Fc 105 Hz Gain 7,5 dB Q 0.71\n"
                  "Filter 3: ON None\n"
                  "Filter 4: ON PK Fc 3000 Hz Gain 3 dB Q 1.41\n",
                  {0, 0, 30}},
        TGoodFile{"ZeroPreamp",
                  "Preamp: 0 dB\nPreamp: -0.0 dB\nFilter 1: ON PK Fc 300 Hz Gain -3 dB Q 1.41\n",
                  {-30, 0, 0}},
        TGoodFile{"CommentsAndBlankLines",
                  "\n# a comment: Filter 1: ON LS\n\n   # indented, with Umlaut äöü\n\n"
                  "Filter 2: ON PK Fc 1000 Hz Gain 0.1 dB Q 1.41\n\n",
                  {0, 1, 0}},
        TGoodFile{"OnlyUnusedFilters", "Filter 1: ON None\nFilter 2: OFF None\n", {0, 0, 0}},
        // Halfway between two 0.1 dB steps goes away from zero, in both
        // directions; anything short of halfway goes back.
        TGoodFile{"TiesAwayFromZero",
                  "Filter 1: ON PK Fc 300 Hz Gain 0.05 dB Q 1.41\n"
                  "Filter 2: ON PK Fc 1000 Hz Gain -0.05 dB Q 1.41\n"
                  "Filter 3: ON PK Fc 3000 Hz Gain 2.25 dB Q 1.41\n",
                  {1, -1, 23}},
        TGoodFile{"TiesAtTheEnds",
                  "Filter 1: ON PK Fc 300 Hz Gain 11.95 dB Q 1.41\n"
                  "Filter 2: ON PK Fc 1000 Hz Gain -11.95 dB Q 1.41\n"
                  "Filter 3: ON PK Fc 3000 Hz Gain -2.2500 dB Q 1.41\n",
                  {120, -120, -23}},
        TGoodFile{"JustShortOfAndJustPastHalfway",
                  "Filter 1: ON PK Fc 300 Hz Gain 0.0499999 dB Q 1.41\n"
                  "Filter 2: ON PK Fc 1000 Hz Gain -0.0500001 dB Q 1.41\n"
                  "Filter 3: ON PK Fc 3000 Hz Gain 0.149999 dB Q 1.41\n",
                  {0, -1, 1}},
        TGoodFile{
            "NearZeroCutIsZero", "Filter 1: ON PK Fc 300 Hz Gain -0.04 dB Q 1.41\n", {0, 0, 0}},
        // Lines that change nothing the board plays.
        TGoodFile{"NothingThatChangesAnything",
                  "Device: Speakers; Headphones\nStage: post-mix\nChannel: all\n"
                  "Preamp: +0.00 dB\nPREAMP: 0dB\nPreamp: -0 dB\n"
                  "Filter 1: ON PK Fc 300 Hz Gain 2.0 dB Q 1.41 # the warmth\n"
                  "Filter 2: ON PK Fc 47.5 Hz Gain 0.0 dB Q 4.1\n"
                  "Filter 3: ON PK Fc 3000 Hz Gain -1 dB Q 1.41\n",
                  {20, 0, -10}},
        // A shelf of 0 dB, whatever its frequency, Q or slope.
        TGoodFile{"FlatShelves",
                  "Filter 1: ON LS Fc 100 Hz Gain 0 dB\n"
                  "Filter 2: ON LSC Fc 47.5 Hz Gain 0.0 dB Q 0.71\n"
                  "Filter 3: ON HS Fc 8000 Hz Gain -0.00 dB S 1\n"
                  "Filter 4: ON hsc Fc 10000 Hz Gain +0 dB BW Oct 2\n"
                  "Filter 5: ON PK Fc 1000 Hz Gain 2 dB Q 1.41\n",
                  {0, 20, 0}},
        TGoodFile{"TheOneChannelOfTheFile",
                  "Channel: L\nFilter 1: ON PK Fc 1000 Hz Gain 2 dB Q 1.41\nChannel: L\n",
                  {0, 20, 0}},
        // The square root of two, and one octave, are the board's Q.
        TGoodFile{"QWithinAHundredth",
                  "Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.414\n"
                  "Filter 2: ON PK Fc 1000 Hz Gain 2 dB Q 1.4142\n"
                  "Filter 3: ON PK Fc 3000 Hz Gain 3 dB Q 1.40\n",
                  {10, 20, 30}},
        TGoodFile{"BandwidthsOfOneOctave",
                  "Filter 1: ON PK Fc 300 Hz Gain 1 dB BW Oct 1.0\n"
                  "Filter 2: ON PK Fc 1000 Hz Gain 2 dB BW/60 60\n",
                  {10, 20, 0}},
        TGoodFile{"CodePageInAComment",
                  "# \xC3\x28 Mesure \xE0 21 \xB0"
                  "C\n" +
                      OwnPreset,
                  {60, -60, 45}},
        TGoodFile{"CrOnly", QByteArray(OwnPreset).replace("\n", "\r"), {60, -60, 45}},
        TGoodFile{"CrCrLf", QByteArray(OwnPreset).replace("\n", "\r\r\n"), {60, -60, 45}},
        TGoodFile{
            "NoBreakSpaces", QByteArray(OwnPreset).replace("Fc ", "Fc\xC2\xA0"), {60, -60, 45}},
        TGoodFile{"Utf16LeWithItsMark",
                  QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
                      QString::fromUtf8(QByteArray(OwnPreset).replace("\n", "\r\n"))),
                  {60, -60, 45}},
        TGoodFile{"Utf16BeWithItsMark",
                  QStringEncoder(QStringEncoder::Utf16BE,
                                 QStringEncoder::Flag::WriteBom)(QString::fromUtf8(OwnPreset)),
                  {60, -60, 45}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Files that are refused ------------------------------------------

struct TBadFile {
    const char* Name;
    QByteArray Text;
    int Line;
    const char* Said; // the reason as it follows "was not loaded: ", in UTF-8
};

// A case reads as its name in the test list and in a failure.
void PrintTo(const TBadFile& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class BadPresetFile : public ::testing::TestWithParam<TBadFile> {};

TEST_P(BadPresetFile, IsRefusedNamingTheLine) {
    const TPresetRead Read = ParsePreset(GetParam().Text);
    EXPECT_FALSE(Read.Ok());
    EXPECT_EQ(Read.Error().Line, GetParam().Line) << Read.Error().Text().toStdString();
    EXPECT_EQ(Read.Error().Text(), QString::fromUtf8(GetParam().Said));
}

const QByteArray Band1 = "Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.41\n";

INSTANTIATE_TEST_SUITE_P(
    Refusals, BadPresetFile,
    ::testing::Values(
        TBadFile{"OtherType", Band1 + "Filter 2: ON LS Fc 1000 Hz Gain 3 dB Q 1.41\n", 2,
                 "on line 2, the filter type is LS, but the board has only peaking (PK) filters"},
        TBadFile{"ShelfOfATenth", "Filter 1: ON HSC Fc 3000 Hz Gain 0.1 dB Q 0.7\n", 1,
                 "on line 1, the filter type is HSC, but the board has only peaking (PK) "
                 "filters"},
        TBadFile{"FlatShelfWithMore", "Filter 1: ON LS Fc 100 Hz Gain 0 dB Q 0.7 S 1\n", 1,
                 "on line 1, the filter has both Q and S, where one width is all it takes"},
        TBadFile{"OtherFrequency", "# x\nFilter 1: ON PK Fc 250 Hz Gain 3 dB Q 1.41\n", 2,
                 "on line 2, there is no band at 250 Hz; the bands are at 300, 1000 and 3000 Hz"},
        TBadFile{"FrequencyNearlyABand", "Filter 1: ON PK Fc 300.01 Hz Gain 3 dB Q 1.41\n", 1,
                 "on line 1, there is no band at 300.01 Hz; the bands are at 300, 1000 and "
                 "3000 Hz"},
        TBadFile{"OtherQ", "Filter 1: ON PK Fc 300 Hz Gain 3 dB Q 0.70\n", 1,
                 "on line 1, the Q is 0.7, but every band has Q 1.41"},
        TBadFile{"GainAboveRange", "Filter 1: ON PK Fc 300 Hz Gain 12.01 dB Q 1.41\n", 1,
                 "on line 1, the gain 12.01 dB is outside -12 to +12 dB"},
        TBadFile{"GainBelowRange", Band1 + "Filter 2: ON PK Fc 1000 Hz Gain -130 dB Q 1.41\n", 2,
                 "on line 2, the gain -130 dB is outside -12 to +12 dB"},
        TBadFile{"GainWithAnExponentBeyondRange",
                 "Filter 1: ON PK Fc 300 Hz Gain 1.5e1 dB Q 1.41\n", 1,
                 "on line 1, the gain 15 dB is outside -12 to +12 dB"},
        TBadFile{"CommaInGain", "Filter 1: ON PK Fc 300 Hz Gain -6,5 dB Q 1.41\n", 1,
                 "on line 1, the gain \"-6,5\" has a decimal comma; write -6.5"},
        TBadFile{"CommaInFrequency", "Filter 1: ON PK Fc 300,0 Hz Gain 1 dB Q 1.41\n", 1,
                 "on line 1, the frequency \"300,0\" has a decimal comma; write 300.0"},
        TBadFile{"CommaInQ", "Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1,41\n", 1,
                 "on line 1, the Q \"1,41\" has a decimal comma; write 1.41"},
        TBadFile{"CommaInPreamp", Band1 + "Preamp: 0,0 dB\n", 2,
                 "on line 2, the preamp \"0,0\" has a decimal comma; write 0.0"},
        TBadFile{"TwoFiltersForOneBand",
                 Band1 + "Filter 2: ON PK Fc 1000 Hz Gain 1 dB Q 1.41\n"
                         "Filter 3: ON PK Fc 300.0 Hz Gain 2 dB Q 1.41\n",
                 3, "on line 3, there is a second filter at 300 Hz; the first is on line 1"},
        TBadFile{"NonZeroPreamp", "Preamp: -6.0 dB\n" + Band1, 1,
                 "on line 1, there is a preamp other than 0 dB, but the board has none"},
        TBadFile{"NoFilterAtAll", "# nothing but a comment\n\nPreamp: 0 dB\n", 0,
                 "the file holds no filter line"},
        TBadFile{"Empty", "", 0, "the file holds no filter line"},
        TBadFile{"HeaderWithoutFilters", "Filter Settings file\nRoom EQ V5\nNotes: none\n", 0,
                 "the file holds no filter line"},
        TBadFile{"OtherText", Band1 + "Include: room.txt\n", 2,
                 "on line 2, a preset of the board's bands includes no other file"},
        TBadFile{"OtherLine", Band1 + "Eval: room.txt\n", 2,
                 "on line 2, \"Eval: room.txt\" is not a filter line"},
        // Each line end counts one line, whichever an editor wrote.
        TBadFile{"OtherTextAfterCrCrLf",
                 QByteArray(Band1).replace("\n", "\r\r\n") + "\r\r\nEval: room.txt\r\r\n", 3,
                 "on line 3, \"Eval: room.txt\" is not a filter line"},
        TBadFile{"OtherTextAfterCrLf",
                 QByteArray(Band1).replace("\n", "\r\n") + "\r\nEval: room.txt\r\n", 3,
                 "on line 3, \"Eval: room.txt\" is not a filter line"},
        TBadFile{"OtherTextAfterCr", QByteArray(Band1).replace("\n", "\r") + "\rEval: room.txt\r",
                 3, "on line 3, \"Eval: room.txt\" is not a filter line"},
        // A quote is at most 80 characters and its length, so that the box
        // fits the screen; its controls are escaped, so that no terminal
        // takes a command from it.
        TBadFile{"LongLineQuotedShort", Band1 + "Eval: " + QByteArray(100, 'x') + "\n", 2,
                 "on line 2, \"Eval: "
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "... (106 characters)\" is not a filter line"},
        TBadFile{"ControlsEscaped",
                 Band1 + "\xC2\x9B"
                         "2J\xC2\x9D"
                         "0;x\n",
                 2, "on line 2, \"\\x9b2J\\x9d0;x\" is not a filter line"},
        TBadFile{"LongWordQuotedShort",
                 "Filter 1: ON PK Fc 300 Hz Gain " + QByteArray(100, 'x') + " dB Q 1.41\n", 1,
                 "on line 1, the gain \""
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                 "... (100 characters)\" is not a number"},
        TBadFile{"SecondChannel", "Channel: L\n" + Band1 + "Channel: R\n", 3,
                 "on line 3, there is a second channel, R, after L, but the board plays one"},
        TBadFile{"QJustOutside", "Filter 1: ON PK Fc 300 Hz Gain 3 dB Q 1.43\n", 1,
                 "on line 1, the Q is 1.43, but every band has Q 1.41"},
        TBadFile{"BandwidthOfAnotherQ", "Filter 1: ON PK Fc 300 Hz Gain 3 dB BW Oct 2\n", 1,
                 "on line 1, BW Oct 2 is Q 0.667, but every band has Q 1.41"},
        TBadFile{"Utf16WithoutMark", QByteArray("F\0i\0l\0t\0e\0r\0:\0 \0O\0N\0", 20), 0,
                 "the file is UTF-16 without a byte-order mark"},
        TBadFile{"NotUtf8OutsideAComment",
                 Band1 + "Filter 2: ON PK Fc 1000 Hz Gain 1 dB Q 1.41 \xE9\n", 2,
                 "on line 2, there are characters that are not UTF-8 outside a comment"},
        TBadFile{"HeaderAfterFilters", Band1 + "Filter Settings file\nRoom EQ\n", 2,
                 "on line 2, \"Filter Settings file\" is not a filter line"},
        TBadFile{"TextAfterTheFilter", "Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.41 BW 2\n", 1,
                 "on line 1, expected Oct after BW, found \"2\""},
        TBadFile{"NotANumber", "Filter 1: ON PK Fc 300 Hz Gain loud dB Q 1.41\n", 1,
                 "on line 1, the gain \"loud\" is not a number"},
        TBadFile{"TwoDots", "Filter 1: ON PK Fc 300 Hz Gain 1.2.3 dB Q 1.41\n", 1,
                 "on line 1, the gain \"1.2.3\" is not a number"},
        TBadFile{"NoState", "Filter 1: PK Fc 300 Hz Gain 1 dB Q 1.41\n", 1,
                 "on line 1, expected ON or OFF, found \"PK\""},
        TBadFile{"NoType", "Filter 1: ON\n", 1, "on line 1, the filter type is missing"},
        TBadFile{"Cut", "Filter 1: ON PK Fc 300 Hz Gain 1 dB\n", 1, "on line 1, the Q is missing"},
        TBadFile{"NulByte", Band1 + QByteArray("Filter 2: ON\0PK", 15) + "\n", 0,
                 "the file holds binary data at byte 55"},
        // Only the file's first bytes may be a byte order mark.
        TBadFile{"MarkInsideTheFile",
                 Band1 + "\xEF\xBB\xBF" + "Filter 2: ON PK Fc 1000 Hz Gain 1 dB Q 1.41\n", 2,
                 "on line 2, \"\xEF\xBB\xBF"
                 "Filter 2: ON PK Fc 1000 Hz Gain 1 dB Q 1.41\" is not a filter line"},
        TBadFile{"Binary",
                 QByteArray("\x7F"
                            "ELF\x02\x01\x01\0\0\0",
                            10) +
                     Band1,
                 0, "the file holds binary data at byte 0"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---- Written and read back --------------------------------------------

TEST(PresetFormat, IsTheCommonFilterLineFormat) {
    EXPECT_EQ(FormatPreset({60, -60, 45}), OwnPreset);
    EXPECT_EQ(FormatPreset({0, -1, 120}), "# Tonvale preset\n"
                                          "Filter 1: ON PK Fc 300 Hz Gain 0.0 dB Q 1.41\n"
                                          "Filter 2: ON PK Fc 1000 Hz Gain -0.1 dB Q 1.41\n"
                                          "Filter 3: ON PK Fc 3000 Hz Gain 12.0 dB Q 1.41\n");
}

TEST(PresetFormat, EveryStepOfEveryBandComesBackExactly) {
    for (std::size_t Band = 0; Band < 3; ++Band)
        for (int Tenths = -120; Tenths <= 120; ++Tenths) {
            TPresetGains Gains{7, -33, 120};
            Gains[Band] = Tenths;
            const TPresetRead Read = ParsePreset(FormatPreset(Gains));
            ASSERT_TRUE(Read.Ok()) << Read.Error().Text().toStdString();
            ASSERT_EQ(Read.Value(), Gains) << "band " << Band << ", " << Tenths << " tenths";
        }
}

TEST(PresetFile, RandomGainsComeBackThroughAFile) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath(QStringLiteral("random.txt"));
    std::mt19937 Random(16);
    std::uniform_int_distribution<int> Tenths(-120, 120);
    for (int I = 0; I < 300; ++I) {
        const TPresetGains Gains{Tenths(Random), Tenths(Random), Tenths(Random)};
        ASSERT_TRUE(Worked(WritePresetFile(Path, Gains)));
        const TPresetRead Read = ReadPresetFile(Path);
        ASSERT_TRUE(Read.Ok()) << Read.Error().Text().toStdString();
        ASSERT_EQ(Read.Value(), Gains);
    }
}

// A user whose locale writes 6,5 still gets files that other tools read.
TEST(PresetFile, AGermanLocaleSavesDots) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string Before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // where the system has it
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("de.txt"));
    const TSaveResult Fault = WritePresetFile(Path, {65, -12, -120});
    std::setlocale(LC_ALL, Before.c_str());
    QLocale::setDefault(QLocale::system());
    ASSERT_TRUE(Worked(Fault));
    const QByteArray Text = ReadAll(Path);
    EXPECT_TRUE(Text.contains("Gain 6.5 dB Q 1.41\n")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("Gain -1.2 dB")) << Text.toStdString();
    EXPECT_TRUE(Text.contains("Gain -12.0 dB")) << Text.toStdString();
    EXPECT_FALSE(Text.contains(',')) << Text.toStdString();
}

TEST(PresetFile, ASaveReplacesTheOldFileAndLeavesNothingElse) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("p.txt"));
    ASSERT_TRUE(WriteAll(Path, QByteArray(5000, 'x')));
    ASSERT_TRUE(Worked(WritePresetFile(Path, {1, 2, 3})));
    EXPECT_EQ(ReadAll(Path), FormatPreset({1, 2, 3}));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"p.txt"});
}

// The save cannot replace the file: the system's reason comes back, the old
// file is as it was and no temporary file stays behind.
TEST(PresetFile, ASaveThatCannotReplaceTheFileKeepsTheOldOne) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("p.txt"));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("p.txt")));
    const TSaveResult Fault = WritePresetFile(Path, {1, 2, 3});
    ASSERT_FALSE(Fault.Ok());
    EXPECT_FALSE(Fault.Error().isEmpty());
    EXPECT_TRUE(QFileInfo(Path).isDir());
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"p.txt"});
}

// The rename itself fails: in a sticky folder, another user's file may not
// be replaced, though the folder takes the temporary file. Root passes every
// permission check, so the save runs in a child as "nobody".
TEST(PresetFile, ARenameThatFailsLeavesTheOldFileWhole) {
    testing::TSharedFolder Sticky(01777);
    ASSERT_TRUE(Sticky.Made());
    const QString Path = QString::fromStdString(Sticky.File("p.txt"));
    const QByteArray Old = FormatPreset({-5, 0, 5}) + QByteArray(3000, '#');
    ASSERT_TRUE(WriteAll(Path, Old));
    ASSERT_EQ(::chmod(Path.toLocal8Bit().constData(), 0666), 0);
    std::string Reason;
    const auto Status = testing::RunAsNobody(
        [&] {
            const TSaveResult Fault = WritePresetFile(Path, {1, 2, 3});
            return Fault.Ok() ? 1 : Fault.Error().isEmpty() ? 2 : 0;
        },
        &Reason);
    if (!Status)
        GTEST_SKIP() << Reason;
    EXPECT_EQ(*Status, 0) << "1: the save succeeded; 2: it gave no reason";
    EXPECT_EQ(ReadAll(Path), Old);
    EXPECT_EQ(QDir(QString::fromStdString(Sticky.Path()))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"p.txt"});
}

// ---- Files that cannot be read ----------------------------------------

TEST(PresetFile, UnreadableFilesAreRefusedWithTheReason) {
    QTemporaryDir Dir;
    const TPresetRead Missing = ReadPresetFile(Dir.filePath(QStringLiteral("none.txt")));
    EXPECT_FALSE(Missing.Ok());
    EXPECT_EQ(Missing.Error().Line, 0);
    EXPECT_EQ(Missing.Error().Reason, "no such file or directory");

    const TPresetRead Folder = ReadPresetFile(Dir.path());
    EXPECT_FALSE(Folder.Ok());
    EXPECT_TRUE(Folder.Error().Reason.contains("folder")) << Folder.Error().Text().toStdString();

    const TPresetRead Device = ReadPresetFile(QStringLiteral("/dev/zero"));
    EXPECT_FALSE(Device.Ok());
    EXPECT_TRUE(Device.Error().Reason.contains("not a regular file"))
        << Device.Error().Text().toStdString();
}

// Padded with comments, a file stays a valid preset up to the bound.
TEST(PresetFile, AFileLargerThanAnyPresetIsRefused) {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("big.txt"));
    QByteArray Text = Band1;
    Text += '#' + QByteArray(MaxPresetSize - Text.size() - 2, '-') + '\n';
    ASSERT_EQ(Text.size(), MaxPresetSize);
    ASSERT_TRUE(WriteAll(Path, Text));
    EXPECT_TRUE(ReadPresetFile(Path).Ok());

    ASSERT_TRUE(WriteAll(Path, Text + "\n"));
    const TPresetRead Big = ReadPresetFile(Path);
    EXPECT_FALSE(Big.Ok());
    EXPECT_EQ(Big.Error().Line, 0);
    EXPECT_TRUE(Big.Error().Reason.contains("larger than 64 KiB"))
        << Big.Error().Text().toStdString();
}

// One sentence: "The preset FILE was not loaded: on line 3, ...".
TEST(PresetError, FollowsTheFileNamingTheLineWhereThereIsOne) {
    const QString Path = QStringLiteral("/tmp/p.txt");
    EXPECT_EQ(PresetNotLoadedText(Path, {3, "the Q is 0.7, but every band has Q 1.41", {}}),
              "The preset /tmp/p.txt was not loaded: on line 3, the Q is 0.7, but every band "
              "has Q 1.41");
    EXPECT_EQ(PresetNotLoadedText(Path, {0, "this is a folder, not a file", {}}),
              "The preset /tmp/p.txt was not loaded: this is a folder, not a file");
    EXPECT_EQ((TPresetError{2, "there is an unexpected \"x\"", "Filter: ON PK " + QString(90, 'x')})
                  .Text(),
              "on line 2 (\"Filter: ON PK " + QString(66, 'x') +
                  "... (104 characters)\"), there is an unexpected \"x\"");
}

} // namespace
} // namespace tonvale
