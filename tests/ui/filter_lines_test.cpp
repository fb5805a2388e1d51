// The one reader of filter lines as both its judges see it: a line that
// breaks the grammar is refused with the same reason by the preset loader
// and by the fit; the fit's own refusals of what no filter can be; included
// files; and what was left out, bounded.

#include "dsp/band_fit.h"
#include "ui/presets/fit_import.h"
#include "ui/presets/fit_source.h"
#include "ui/presets/preset_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <variant>

inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}

namespace tonvale {
namespace {

// Lines the grammar refuses, whoever reads them.
TEST(FilterLines, BothReadersRefuseWhatBreaksTheGrammarAlike) {
    struct TCase {
        QByteArray Bytes;
        QString Error;
    };
    const TCase Cases[] = {
        {"Filter 1: PK Fc 300 Hz Gain 1 dB Q 1.41", "on line 1, expected ON or OFF, found \"PK\""},
        {"Filter 1: ON", "on line 1, the filter type is missing"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1,5 dB Q 1.41",
         "on line 1, the gain \"1,5\" has a decimal comma; write 1.5"},
        {"Filter 1: ON PK Fc 300 Hz Gain loud dB Q 1.41",
         "on line 1, the gain \"loud\" is not a number"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1.2.3 dB Q 1.41",
         "on line 1, the gain \"1.2.3\" is not a number"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q",
         "on line 1, the Q is missing at the end of the line"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1e999",
         "on line 1, the Q \"1e999\" is not a number a filter can have"},
        // Read, then read again in hertz: past the largest number there.
        {"Filter 1: ON PK Fc 1e307 kHz Gain 1 dB Q 1.41",
         "on line 1, the frequency \"1e307\" is not a number a filter can have"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.41 Q 2", "on line 1, the Q is given twice"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.41 BW Oct 1",
         "on line 1, the filter has both Q and BW, where one width is all it takes"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB BW 1",
         "on line 1, expected Oct after BW, found \"1\""},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.41 Loud 3",
         "on line 1, there is an unexpected \"Loud\""},
        // A tab or a form feed is a blank: the message never shows it raw.
        {"Filter 1:\tON\tPK\tFc\t300\tHz\tGain\t1\tdB\tWidth\f2",
         "on line 1, there is an unexpected \"Width\""},
        {"Eval:\tx\fy", "on line 1, \"Eval: x y\" is not a filter line"},
        {"Preamp: -1 dB loud", "on line 1, there is an unexpected \"loud\" after the preamp"},
        {"GraphicEQ: 20 1; 40", "on line 1, \"40\" is not a frequency and a gain"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.41\nEval: x",
         "on line 2, \"Eval: x\" is not a filter line"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1.41\nNotes: K\xFC"
         "che",
         "on line 2, there are characters that are not UTF-8 outside a comment"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Bytes.toStdString());
        const TPresetRead Preset = ParsePreset(Case.Bytes);
        const TFitSourceRead Fit = ParseFitSource(Case.Bytes);
        EXPECT_FALSE(Preset.Ok());
        EXPECT_FALSE(Fit.Ok());
        EXPECT_EQ(Preset.Error().Text(), Case.Error);
        EXPECT_EQ(Fit.Error().Text(), Case.Error);
    }
}

// What real tools write, read as they mean it: the same curve as its plain
// spelling.
TEST(FilterLines, TheFormsToolsWriteAreReadAsTheyMeanThem) {
    const std::pair<QByteArray, QByteArray> Cases[] = {
        {"Filter 1: ON PK Fc 2.5 kHz Gain 3dB Q 2", "Filter 1: ON PK Fc 2500 Hz Gain 3 dB Q 2"},
        {"Preamp: -6.4dB\nFilter 1:\tON\tPK\tFc\t80\tHz\tGain\t-2\tdB\tQ\t1",
         "Preamp: -6.4 dB\nFilter 1: ON PK Fc 80 Hz Gain -2 dB Q 1"},
        {"Filter 1: ON LS 12dB Fc 100 Hz Gain 6 dB", "Filter 1: ON LS Fc 100 Hz Gain 6 dB S 1"},
        {"Filter 1: ON HSC 6 dB Fc 8 kHz Gain -4 dB",
         "Filter 1: ON HS Fc 8000 Hz Gain -4 dB S 0.5"},
        // A decay of 300 ms at 62 Hz: Q = pi 62 0.3 / (3 ln 10).
        {"Filter 1: ON Modal Fc 62 Hz Gain -7 dB T60 target 300 ms",
         "Filter 1: ON PK Fc 62 Hz Gain -7 dB Q 8.459133393819414"},
        {"Filter Settings file\nDated: 3 M\xE4rz 2027\nNotes: K\xFC"
         "che\n"
         "Filter 1: ON PK Fc 300 Hz Gain 3 dB Q 1",
         "Filter 1: ON PK Fc 300 Hz Gain 3 dB Q 1"},
        {R"([{"type": "Bell", "frequency": 500, "gain": 2, "q": 1, "slope": "x2"}])",
         "Filter 1: ON PK Fc 500 Hz Gain 2 dB Q 1\nFilter 2: ON PK Fc 500 Hz Gain 2 dB Q 1"},
    };
    for (const auto& [Written, Plain] : Cases) {
        SCOPED_TRACE(Written.toStdString());
        const TFitSourceRead Ours = ParseFitSource(Written);
        const TFitSourceRead Theirs = ParseFitSource(Plain);
        ASSERT_TRUE(Ours.Ok()) << Ours.Error().Text().toStdString();
        ASSERT_TRUE(Theirs.Ok());
        EXPECT_EQ(Ours.Value().LeftOut, Theirs.Value().LeftOut);
        const std::vector<double> A = FitSourceDb(Ours.Value());
        const std::vector<double> B = FitSourceDb(Theirs.Value());
        for (std::size_t N = 0; N < A.size(); ++N)
            ASSERT_NEAR(A[N], B[N], 1e-9) << N;
    }
}

// Nothing the fit cannot compute is fitted: each is a refusal with its
// reason, never a flat or -12 dB answer.
TEST(FilterLines, TheFitRefusesWhatNoFilterCanBe) {
    struct TCase {
        QByteArray Bytes;
        QString Error;
    };
    const TCase Cases[] = {
        {"Filter 1: ON PK Fc 1000 Hz Gain 6 dB Q 1e-155",
         "on line 1 (\"Filter 1: ON PK Fc 1000 Hz Gain 6 dB Q 1e-155\"), the Q 1e-155 is not "
         "between 0.02 and 200"},
        {R"({"bands": [{"type": "Bell", "frequency": 1000, "gain": 6, "q": 1e-200}]})",
         "in band 1, the Q 1e-200 is not between 0.02 and 200"},
        {R"({"bands": []})", "the JSON's equalizer has no bands"},
        {"Filter 1: ON PK Fc 1000 Hz Gain 6 dB BW Oct 0",
         "on line 1 (\"Filter 1: ON PK Fc 1000 Hz Gain 6 dB BW Oct 0\"), BW Oct 0 is no "
         "bandwidth; a bandwidth is above 0"},
        {"Filter 1: ON LS Fc 100 Hz Gain 6 dB S 100",
         "on line 1 (\"Filter 1: ON LS Fc 100 Hz Gain 6 dB S 100\"), S 100 is steeper than a "
         "shelf of 6 dB can be (below S 17.5998)"},
        {"Filter 1: ON HS Fc 100 Hz Gain 6 dB S 0",
         "on line 1 (\"Filter 1: ON HS Fc 100 Hz Gain 6 dB S 0\"), S 0 is no slope; a shelf's "
         "slope is above 0"},
        {"Filter 1: ON PK Fc 0.0001 Hz Gain 6 dB Q 1",
         "on line 1 (\"Filter 1: ON PK Fc 0.0001 Hz Gain 6 dB Q 1\"), the frequency 0.0001 Hz "
         "is not between 1 and 24000 Hz"},
        {"Filter 1: ON PK Fc 100 Hz Gain 6 dB S 1",
         "on line 1 (\"Filter 1: ON PK Fc 100 Hz Gain 6 dB S 1\"), a peak has a Q or a "
         "bandwidth, not a slope"},
        {"Filter 1: ON PK Fc 1000 Hz Gain 6 dB BW Oct 12",
         "on line 1 (\"Filter 1: ON PK Fc 1000 Hz Gain 6 dB BW Oct 12\"), BW Oct 12 gives Q "
         "0.0156288, which is not between 0.02 and 200"},
        {"Filter 1: ON Modal Fc 60 Hz Gain -6 dB T60 1e9 ms",
         "on line 1 (\"Filter 1: ON Modal Fc 60 Hz Gain -6 dB T60 1e9 ms\"), T60 1000000000 ms "
         "gives Q 2.72875e+07, which is not between 0.02 and 200"},
        {"Filter 1: ON Modal Fc 60 Hz Gain -6 dB T60 0 ms",
         "on line 1 (\"Filter 1: ON Modal Fc 60 Hz Gain -6 dB T60 0 ms\"), T60 0 ms is no decay "
         "time; it is above 0"},
        {R"({"bands": [{"type": "Bell", "frequency": 100, "gain": 1, "q": 1, "slope": "x9"}]})",
         "in band 1, the slope \"x9\" is not x1, x2, x3 or x4 (the band run that many times)"},
        {"Filter 1: ON LS 12dB Fc 100 Hz Gain 6 dB S 1",
         "on line 1 (\"Filter 1: ON LS 12dB Fc 100 Hz Gain 6 dB S 1\"), the slope is given "
         "twice, in the type and as S"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Bytes.toStdString());
        const auto Import = ImportAndFit(Case.Bytes);
        ASSERT_FALSE(Import.Ok());
        EXPECT_EQ(Import.Error().Text(), Case.Error);
    }
}

TEST(FilterLines, TheFitterNeverAnswersACurveThatIsNotANumber) {
    std::vector<double> Db(FitGridPoints, 1.0);
    Db[100] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(BoardFitter().Fit(Db));
    Db[100] = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(BoardFitter().Fit(Db, EFitObjective::WithoutLevel));
}

// A full file of channel blocks: each other channel is listed once, and the
// summary names the first few and counts the rest.
TEST(FilterLines, WhatIsLeftOutIsBoundedAndCountedOnce) {
    QByteArray Bytes = "Channel: L\nFilter 1: ON PK Fc 300 Hz Gain 2 dB Q 2\n";
    qsizetype Channels = 0;
    for (; Bytes.size() < MaxPresetSize - 40; ++Channels)
        Bytes += "Channel: C" + QByteArray::number(Channels % 2000) + "\nPreamp: 0 dB\n";
    Channels = std::min<qsizetype>(Channels, 2000);
    const auto Import = ImportAndFit(Bytes);
    ASSERT_TRUE(Import.Ok());
    const TFitImport& Fitted = Import.Value();
    EXPECT_EQ(Fitted.Source.LeftOut.size(), Channels);
    const QString Summary = FitSummary(Fitted).join(u'\n');
    EXPECT_TRUE(Summary.contains(
        "Left out: channel C0 (the fit uses channel L); channel C1 (the fit uses channel L); "
        "channel C2 (the fit uses channel L); channel C3 (the fit uses channel L); and 1,996 "
        "more"))
        << Summary.toStdString();
    EXPECT_LT(Summary.size(), 1000);
}

class FilterLinesInclude : public ::testing::Test {
protected:
    QString Write(const QString& Name, const QByteArray& Bytes) {
        const QString Path = Folder.filePath(Name);
        QDir().mkpath(QFileInfo(Path).absolutePath());
        QFile File(Path);
        EXPECT_TRUE(File.open(QIODevice::WriteOnly) && File.write(Bytes) == Bytes.size());
        return Path;
    }
    QString Refusal(const QString& Path) {
        const TFitSourceRead Read = ReadFitSourceFile(Path);
        EXPECT_FALSE(Read.Ok());
        return Read.Error().Text();
    }

    QTemporaryDir Folder;
};

TEST_F(FilterLinesInclude, IsFollowedInsideTheFolderTwoLevelsDeep) {
    // Each file's includes are looked for in its own folder.
    Write("eq/room.txt", "Preamp: -2 dB\nInclude: more.txt\n");
    Write("eq/more.txt", "Filter 1: ON PK Fc 500 Hz Gain 3 dB Q 1\n");
    Write("more.txt", "Filter 1: ON PK Fc 900 Hz Gain 3 dB Q 1\n");
    const QString Main =
        Write("main.txt", "Filter 1: ON PK Fc 100 Hz Gain 2 dB Q 1\nInclude: eq/room.txt\n");
    const TFitSourceRead Read = ReadFitSourceFile(Main);
    ASSERT_TRUE(Read.Ok()) << Read.Error().Text().toStdString();
    ASSERT_EQ(Read.Value().Filters.size(), 2u);
    EXPECT_EQ(Read.Value().Filters[1].FreqHz, 500.0);
    EXPECT_EQ(Read.Value().PreampDb, -2.0);
}

TEST_F(FilterLinesInclude, IsRefusedWithTheReasonOtherwise) {
    Write("a.txt", "Include: b.txt\n");
    Write("b.txt", "Include: c.txt\n");
    Write("c.txt", "Filter 1: ON PK Fc 500 Hz Gain 3 dB Q 1\n");
    Write("low.txt", "Filter 1: ON LP Fc 500 Hz\n");
    QFile::link(Folder.filePath("c.txt"), Folder.filePath("link.txt"));
    QDir().mkpath(Folder.filePath("real"));
    Write("real/d.txt", "Filter 1: ON PK Fc 500 Hz Gain 3 dB Q 1\n");
    QFile::link(Folder.filePath("real"), Folder.filePath("linked"));
    const std::pair<QByteArray, QString> Cases[] = {
        {"Include: a.txt", "on line 1 of b.txt, included on line 1 of a.txt, included on line 1 "
                           "(\"Include: c.txt\"), the includes go deeper than 2 levels"},
        {"Include: ../x.txt", "on line 1 (\"Include: ../x.txt\"), the included file \"../x.txt\" "
                              "is not inside the folder of the file that includes it"},
        {"Include: /etc/passwd", "on line 1 (\"Include: /etc/passwd\"), the included file "
                                 "\"/etc/passwd\" is not inside the folder of the file that "
                                 "includes it"},
        {"Include: link.txt", "on line 1 (\"Include: link.txt\"), the included file \"link.txt\" "
                              "is reached through a link, which the fit does not follow"},
        {"Include: linked/d.txt", "on line 1 (\"Include: linked/d.txt\"), the included file "
                                  "\"linked/d.txt\" is reached through a link, which the fit "
                                  "does not follow"},
        {"Include: gone.txt", "on line 1 (\"Include: gone.txt\"), the included file \"gone.txt\" "
                              "cannot be read: no such file or directory"},
        {"Include: low.txt", "on line 1 of low.txt, included on line 1 (\"Filter 1: ON LP Fc 500 "
                             "Hz\"), a low-pass filter (LP) cannot be made of the three peaking "
                             "bands"},
        {"Include:", "on line 1 (\"Include:\"), the Include: line names no file"},
    };
    for (const auto& [Bytes, Error] : Cases) {
        SCOPED_TRACE(Bytes.toStdString());
        EXPECT_EQ(Refusal(Write("main.txt", Bytes)), Error);
    }
}

} // namespace
} // namespace tonvale
