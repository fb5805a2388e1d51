// Other tools' files as the fit reads them: the reference's files read as
// the reference read them, in every encoding and line end editors save, and
// the refusals with their lines and reasons.

#include "reference/fit_cases.h"
#include "ui/presets/fit_source.h"

#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}

namespace tonvale {
namespace {

QByteArray FileBytes(const std::string& Name) {
    QFile File(QStringLiteral(TONVALE_FIT_FILES "/") + QString::fromStdString(Name));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << Name;
    return File.readAll();
}

void ExpectSameFilters(const std::vector<TSourceFilter>& Ours,
                       const std::vector<TSourceFilter>& Theirs) {
    ASSERT_EQ(Ours.size(), Theirs.size());
    for (std::size_t I = 0; I < Ours.size(); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Ours[I].Kind, Theirs[I].Kind);
        EXPECT_NEAR(Ours[I].FreqHz, Theirs[I].FreqHz, 1e-12);
        EXPECT_NEAR(Ours[I].GainDb, Theirs[I].GainDb, 1e-12);
        EXPECT_NEAR(Ours[I].Q, Theirs[I].Q, 1e-12);
    }
}

TEST(FitSource, ReadsTheReferenceFilesAsTheReferenceDoes) {
    ASSERT_FALSE(test::FitCases().empty());
    for (const test::TFitCase& Case : test::FitCases()) {
        SCOPED_TRACE(Case.File);
        const TFitSourceRead Read = ReadFitSourceFile(QStringLiteral(TONVALE_FIT_FILES "/") +
                                                      QString::fromStdString(Case.File));
        ASSERT_TRUE(Read.Ok()) << Read.Error().Text().toStdString();
        ExpectSameFilters(Read.Value().Filters, Case.Filters);
        ASSERT_EQ(Read.Value().Points.size(), Case.Points.size());
        for (std::size_t I = 0; I < Case.Points.size(); ++I) {
            EXPECT_NEAR(Read.Value().Points[I].FreqHz, Case.Points[I].FreqHz, 1e-9);
            EXPECT_NEAR(Read.Value().Points[I].GainDb, Case.Points[I].GainDb, 1e-9);
        }
        EXPECT_NEAR(Read.Value().PreampDb, Case.PreampDb, 1e-12);
        EXPECT_EQ(Read.Value().Channel.toStdString(), Case.Channel);
        const std::vector<double> Db = FitSourceDb(Read.Value());
        for (std::size_t N = 0; N < Db.size(); ++N)
            ASSERT_NEAR(Db[N], Case.SourceDb[N], 1e-8) << N;
    }
}

TEST(FitSource, SaysWhatItLeavesOut) {
    struct TCase {
        const char* File;
        QStringList LeftOut;
    };
    const TCase Cases[] = {
        {"headphone_correction.txt", {"the preamp of -6.1 dB (the board has none)"}},
        {"channels.txt",
         {"the preamp of -2 dB (the board has none)", "channel R (the fit uses channel L)"}},
        {"desktop_preset.json",
         {"the preamp of -3.5 dB (the board has none)",
          "the right channel (the fit uses the left)"}},
        {"room_export.txt", {}},
        {"bands_array.json", {}},
    };
    for (const TCase& Case : Cases) {
        const TFitSourceRead Read = ParseFitSource(FileBytes(Case.File));
        ASSERT_TRUE(Read.Ok()) << Case.File;
        EXPECT_EQ(Read.Value().LeftOut, Case.LeftOut) << Case.File;
    }
}

QByteArray Utf16(const QByteArray& Utf8, QStringEncoder::Encoding Encoding) {
    QStringEncoder Encode(Encoding, QStringEncoder::Flag::WriteBom);
    return Encode(QString::fromUtf8(Utf8));
}

// The same filters whatever the editor saved them as.
TEST(FitSource, ReadsEveryEncodingAndLineEndEditorsSave) {
    const QByteArray Plain = FileBytes("room_export.txt");
    const std::vector<TSourceFilter> Filters = ParseFitSource(Plain).Value().Filters;
    QByteArray NoBreak = Plain;
    NoBreak.replace("Fc ", "Fc\xC2\xA0");
    QByteArray CodePage = "# Mesure du salon \xE0 gauche, 21 \xB0"
                          "C\n" +
                          Plain;
    const std::pair<const char*, QByteArray> Variants[] = {
        {"UTF-16 LE with its mark", Utf16(Plain, QStringEncoder::Utf16LE)},
        {"UTF-16 BE with its mark", Utf16(Plain, QStringEncoder::Utf16BE)},
        {"UTF-16 LE, CRLF",
         Utf16(QByteArray(Plain).replace("\n", "\r\n"), QStringEncoder::Utf16LE)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Plain},
        {"CR only", QByteArray(Plain).replace("\n", "\r")},
        {"CR CR LF", QByteArray(Plain).replace("\n", "\r\r\n")},
        {"no-break spaces", NoBreak},
        {"a code page in a comment", CodePage},
    };
    for (const auto& [Name, Bytes] : Variants) {
        SCOPED_TRACE(Name);
        const TFitSourceRead Read = ParseFitSource(Bytes);
        ASSERT_TRUE(Read.Ok()) << Read.Error().Text().toStdString();
        ExpectSameFilters(Read.Value().Filters, Filters);
    }
}

TEST(FitSource, RefusesWhatPeaksAndShelvesCannotStandFor) {
    struct TCase {
        QByteArray Bytes;
        QString Error;
    };
    const QByteArray Long = "Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1 " + QByteArray(60, 'x');
    const TCase Cases[] = {
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1\nFilter 2: ON LP Fc 100 Hz\n",
         "on line 2 (\"Filter 2: ON LP Fc 100 Hz\"), a low-pass filter (LP) cannot be made of "
         "the three peaking bands"},
        {"Filter: ON HPQ Fc 30 Hz Q 0.7", "on line 1 (\"Filter: ON HPQ Fc 30 Hz Q 0.7\"), a "
                                          "high-pass filter (HPQ) cannot be made of the three "
                                          "peaking bands"},
        {"Filter: ON BP Fc 1000 Hz Q 2", "on line 1 (\"Filter: ON BP Fc 1000 Hz Q 2\"), a "
                                         "band-pass filter (BP) cannot be made of the three "
                                         "peaking bands"},
        {"Filter: ON NO Fc 60 Hz", "on line 1 (\"Filter: ON NO Fc 60 Hz\"), a notch filter (NO) "
                                   "cannot be made of the three peaking bands"},
        {"Filter: ON AP Fc 60 Hz Q 1", "on line 1 (\"Filter: ON AP Fc 60 Hz Q 1\"), an all-pass "
                                       "filter (AP) cannot be made of the three peaking bands"},
        {R"({"bands": [{"type": "Bell", "frequency": 100, "gain": 1, "q": 1},
                       {"type": "Notch", "frequency": 50, "gain": 0, "q": 9}]})",
         "in band 2, a notch filter (Notch) cannot be made of the three peaking bands"},
        {R"({"bands": [{"type": "Bell", "frequency": "1,5k", "gain": 1, "q": 1}]})",
         "in band 1, the frequency \"1,5k\" has a decimal comma; write 1.5k"},
        {R"({"bands": [{"type": "Tilt", "frequency": 100, "gain": 1, "q": 1}]})",
         "in band 1, the band type is \"Tilt\", but the fit takes only bells and shelves"},
        {"Filter 1: ON PK Fc 300 Hz Gain -6,5 dB Q 1",
         "on line 1, the gain \"-6,5\" has a decimal comma; write -6.5"},
        {"Filter 1: ON PK Fc 300 Hz Gain 2 dB",
         "on line 1 (\"Filter 1: ON PK Fc 300 Hz Gain 2 dB\"), the Q is missing (a peak needs Q, "
         "BW Oct, BW/60 or, for a mode, T60)"},
        {"Filter 1: ON PK Fc 30000 Hz Gain 2 dB Q 1",
         "on line 1 (\"Filter 1: ON PK Fc 30000 Hz Gain 2 dB Q 1\"), the frequency 30000 Hz is "
         "not between 1 and 24000 Hz"},
        {"Filter 1: ON PK Fc 300 Hz Gain 2 dB Q 0",
         "on line 1 (\"Filter 1: ON PK Fc 300 Hz Gain 2 dB Q 0\"), the Q 0 is not between 0.02 "
         "and 200"},
        {"Filter 1: ON PK Fc 300 Hz Gain 70 dB Q 1",
         "on line 1 (\"Filter 1: ON PK Fc 300 Hz Gain 70 dB Q 1\"), the gain 70 dB is beyond "
         "+-60 dB"},
        {"Filter 1: ON VLS Fc 300 Hz Gain 2 dB Q 1",
         "on line 1 (\"Filter 1: ON VLS Fc 300 Hz Gain 2 dB Q 1\"), the filter type is VLS, but "
         "the fit takes only PK (or Modal), LS/LSC and HS/HSC"},
        {"Preamp: -6 dB dB", "on line 1, there is an unexpected \"dB\" after the preamp"},
        {"GraphicEQ: 100 1; 50 2", "on line 1 (\"GraphicEQ: 100 1; 50 2\"), the frequency 50 Hz "
                                   "does not come after the one before it"},
        {"GraphicEQ: 100 1\nGraphicEQ: 200 2", "on line 2, there is a second graphic curve"},
        {"# a comment\nInclude: room.txt\n",
         "on line 2 (\"Include: room.txt\"), an included file is read only from a file"},
        {Long, "on line 1, there is an unexpected \"" + QString(60, 'x') + "\""},
        {"# nothing but a comment\n", "the file holds no filter line"},
        {QByteArray("F\0i\0l\0t\0e\0r\0:\0 \0O\0N\0", 20),
         "the file is UTF-16 without a byte-order mark"},
        {QByteArray("Filter: ON PK\x01\x02\x03\0", 17), "the file holds binary data at byte 13"},
        {"{\"bands\": [", "the JSON is not valid at byte 11 (unterminated array)"},
        {"{\"name\": \"x\"}", "the JSON holds no equalizer bands"},
        {"Filter 1: ON PK Fc 300 Hz Gain 1 dB Q 1\nGain: \xE9t\xE9\n",
         "on line 2, there are characters that are not UTF-8 outside a comment"},
    };
    for (const TCase& Case : Cases) {
        const TFitSourceRead Read = ParseFitSource(Case.Bytes);
        EXPECT_FALSE(Read.Ok()) << Case.Bytes.toStdString();
        EXPECT_EQ(Read.Error().Text(), Case.Error);
    }
}

} // namespace
} // namespace tonvale
