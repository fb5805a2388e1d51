// The measurement's file way on its own, as the Windows program has it: the
// test signal written through libsndfile and the program's file saving, read
// back from names that need more than ASCII, and measured as a board that
// plays it unchanged, in the formats other recorders save (FLAC, AIFF); files
// that are no recording are refused with a reason; and the module that holds
// it all, found, or refused with why.

#include "dsp/sweep_signal.h"
#include "support/numbers_language.h"
#include "ui/app/translations.h"
#include "ui/measure/audio_file.h"
#include "ui/measure/board_measurement.h"
#include "ui/measure/measure_module.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <array>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace tonvale {
namespace {

constexpr double SweepSeconds = 3.0;

using testing::TNumbersIn;

TRecording WrittenAndReadBack(const QString& Path) {
    const std::vector<float> Signal = MeasureSignal(TSweepShape{SweepSeconds}, SignalSampleRate);
    const auto Saved = WriteSignalFile(Path, Signal, SignalSampleRate);
    EXPECT_TRUE(Saved.Ok()) << Saved.Error().toStdString();
    auto Read = ReadRecording(Path, 0);
    if (!Read.Ok())
        ADD_FAILURE() << Read.Error().toStdString();
    return Read.Ok() ? std::move(Read).Value() : TRecording{};
}

TEST(MeasureFile, TheSignalReadBackMeasuresAsABoardThatChangesNothing) {
    const TNumbersIn English(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    struct TCase {
        const char* Name;
        std::array<int, 3> Sent;
        bool Within;
        const char* Verdict;
    };
    const TCase Cases[] = {
        {"sweep.wav",
         {0, 0, 0},
         true,
         "The board plays what it was sent: within 0.1 dB from 50 Hz to 16 kHz"},
        {"Messung über Kabel 1.wav", {0, 0, 0}, true, nullptr},
        {"\u6e2c\u5b9a.wav",
         {0, 60, 0},
         false,
         "1 kHz measures 0.0 dB where +6.0 dB was sent: 6.0 dB short"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TRecording Recording =
            WrittenAndReadBack(Folder.filePath(QString::fromUtf8(Case.Name)));
        ASSERT_EQ(Recording.RateHz, SignalSampleRate);
        ASSERT_EQ(Recording.Channels, 1);
        const auto Result = MeasureBoard(Recording, nullptr, {SweepSeconds, Case.Sent});
        ASSERT_TRUE(Result.Ok()) << Result.Error().toStdString();
        const TMeasurement& Measured = Result.Value();
        EXPECT_NEAR(Measured.SweepStartSeconds, 1.0, 1.0 / SignalSampleRate);
        EXPECT_EQ(Measured.Verdict.Within, Case.Within);
        for (const TBandVerdict& Band : Measured.Verdict.Bands)
            EXPECT_EQ(Band.MeasuredTenths, 0);
        if (Case.Verdict != nullptr) {
            EXPECT_EQ(VerdictText(Measured.Verdict).toStdString(), Case.Verdict);
        }
    }
}

// The verdict's words and numbers in the reader's language: German says
// "6,0 dB" as the window's own labels do.
TEST(MeasureFile, TheVerdictIsWordedInTheLanguageOfTheWindow) {
    TMeasureVerdict Verdict;
    Verdict.Bands = {{{300.0, 0, 0}, {1000.0, 60, 0}, {3000.0, 0, 0}}};
    Verdict.RmsDb = 2.345;
    Verdict.LargestDb = 6.0;
    Verdict.LargestAtHz = 1000.0;
    Verdict.ToleranceDb = 0.5;
    struct TCase {
        QLocale Language;
        const char* Verdict;
        const char* Figures;
    };
    const TCase Cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         "1 kHz measures 0.0 dB where +6.0 dB was sent: 6.0 dB short",
         "Sent 0.0, +6.0, 0.0 dB; measured 0.0, 0.0, 0.0 dB. From 50 Hz to 16 kHz: RMS 2.35 dB, "
         "largest 6.00 dB."},
        {QLocale(QLocale::German, QLocale::Germany),
         "1 kHz misst 0,0 dB, wo +6,0 dB gesendet wurden: 6,0 dB zu wenig", nullptr},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Language.name().toStdString());
        const TNumbersIn Numbers(Case.Language);
        const TTranslations Texts(Case.Language);
        EXPECT_EQ(VerdictText(Verdict).toStdString(), Case.Verdict);
        if (Case.Figures != nullptr) {
            EXPECT_EQ(FiguresText(Verdict).toStdString(), Case.Figures);
        }
    }
}

// The signal as another recorder would save it: FORMAT (container and
// samples) through libsndfile at RATE. True once written.
bool SavedAs(const QString& Path, int Format, int Rate) {
    const std::vector<float> Signal = MeasureSignal(TSweepShape{SweepSeconds}, Rate);
    SF_INFO Info{};
    Info.samplerate = Rate;
    Info.channels = 1;
    Info.format = Format;
    SNDFILE* File = sf_open(Path.toLocal8Bit().constData(), SFM_WRITE, &Info);
    if (File == nullptr) {
        ADD_FAILURE() << "libsndfile cannot write it: " << sf_strerror(nullptr);
        return false;
    }
    const auto Count = sf_count_t(Signal.size());
    const bool Written = sf_writef_float(File, Signal.data(), Count) == Count;
    return sf_close(File) == 0 && Written;
}

TEST(MeasureFile, FlacAndAiffRecordingsAreReadAsWavOnes) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    struct TCase {
        const char* Name;
        int Format;
        int Rate;
    };
    const TCase Cases[] = {
        {"flac-24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000},
        {"flac-16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100},
        {"aiff-24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 96000},
        {"aiff-float.aif", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 44100},
        {"wav-16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const QString Path = Folder.filePath(QString::fromLatin1(Case.Name));
        ASSERT_TRUE(SavedAs(Path, Case.Format, Case.Rate));
        const auto Read = ReadRecording(Path, 0);
        ASSERT_TRUE(Read.Ok()) << Read.Error().toStdString();
        ASSERT_DOUBLE_EQ(Read.Value().RateHz, Case.Rate);
        const auto Result = MeasureBoard(Read.Value(), nullptr, {SweepSeconds, {0, 0, 0}});
        ASSERT_TRUE(Result.Ok()) << Result.Error().toStdString();
        EXPECT_NEAR(Result.Value().SweepStartSeconds, 1.0, 1.0 / Case.Rate);
        EXPECT_TRUE(Result.Value().Verdict.Within);
        for (const TBandVerdict& Band : Result.Value().Verdict.Bands)
            EXPECT_EQ(Band.MeasuredTenths, 0);
    }
}

TEST(MeasureFile, WhatIsNoRecordingIsRefusedWithItsName) {
    QTemporaryDir Folder;
    ASSERT_TRUE(Folder.isValid());
    const QString Text = Folder.filePath(QStringLiteral("notes.wav"));
    QFile File(Text);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write("RIFF, but no more\n");
    File.close();
    for (const QString& Path : {Text, Folder.filePath(QStringLiteral("none.wav")), Folder.path()}) {
        SCOPED_TRACE(Path.toStdString());
        const auto Read = ReadRecording(Path, 0);
        ASSERT_FALSE(Read.Ok());
        EXPECT_TRUE(Read.Error().contains(Path)) << Read.Error().toStdString();
    }
}

TEST(MeasureModule, IsFoundInTheFirstFolderThatHoldsItOrRefusedWithWhy) {
    const QTemporaryDir Empty;
    const QTemporaryDir Broken;
    QFile NotALibrary(QDir(Broken.path()).filePath(MeasureModuleFileName()));
    ASSERT_TRUE(NotALibrary.open(QIODevice::WriteOnly));
    NotALibrary.write("not a library\n");
    NotALibrary.close();
    struct TCase {
        const char* What;
        QStringList Folders;
        const char* Says; // empty: loaded
    };
    const TCase Cases[] = {
        {"no folder", {}, "is not installed with the program"},
        {"an empty folder and one that does not exist",
         {Empty.path(), Empty.path() + QStringLiteral("/none")},
         "is not installed with the program"},
        {"a file of its name that is no library",
         {Empty.path(), Broken.path()},
         "cannot be loaded"},
#ifndef _WIN32
        {"the build's, after an empty one",
         {Empty.path(), QStringLiteral(TONVALE_MODULE_FOLDER)},
         ""},
#endif
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        const auto Module = LoadMeasureModuleFrom(Case.Folders);
        if (*Case.Says == 0) {
            ASSERT_TRUE(Module.Ok()) << Module.Error().toStdString();
            EXPECT_NE(Module.Value()->CreateForm, nullptr);
            EXPECT_NE(Module.Value()->MeasureSignal, nullptr);
            EXPECT_NE(Module.Value()->Analyse, nullptr);
        } else {
            EXPECT_TRUE(Module.Error().contains(QString::fromLatin1(Case.Says)))
                << Module.Error().toStdString();
        }
    }
}

} // namespace
} // namespace tonvale
