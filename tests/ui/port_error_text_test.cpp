// The words for a port's failure: made from the kind and its details, in
// English as the sources have them and in German, with the system's own
// words kept as the system gave them.

#include "ui/app/translations.h"
#include "ui/line/line_status.h"
#include "ui/line/port_error_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tonvale {
namespace {

using platform::PortFault;
using platform::PortStep;
using platform::PortWhy;

struct TWordsCase {
    const char* Name;
    TComError Error;
    const char* English;
    const char* German;
};

const TWordsCase WordsCases[] = {
    {"LiveLock",
     {.Fault = PortFault::Busy,
      .Why = PortWhy::LockedByProcess,
      .Name = "/dev/ttyS0",
      .Other = "/run/lock/LCK..ttyS0",
      .Number = 4711},
     "/dev/ttyS0 is locked by process 4711 (/run/lock/LCK..ttyS0)",
     "/dev/ttyS0 ist von Prozess 4711 gesperrt (/run/lock/LCK..ttyS0)"},
    {"StaleLock",
     {.Fault = PortFault::Busy,
      .Why = PortWhy::LockStaleEnded,
      .Name = "/dev/ttyS0",
      .Other = "/run/lock/LCK..ttyS0",
      .Owner = "nobody",
      .Number = 99,
      .SystemCode = 1,
      .SystemText = "Operation not permitted"},
     "/run/lock/LCK..ttyS0 is a stale lock (its process 99 has ended) of user nobody, and it "
     "could not be removed: Operation not permitted. Remove it as that user, or with: sudo rm "
     "/run/lock/LCK..ttyS0",
     "/run/lock/LCK..ttyS0 ist eine verwaiste Sperre (ihr Prozess 99 ist beendet) des Benutzers "
     "nobody und konnte nicht entfernt werden: Operation not permitted. Entfernen Sie sie als "
     "dieser Benutzer oder mit: sudo rm /run/lock/LCK..ttyS0"},
    {"Stalled",
     {.Fault = PortFault::Stalled, .Why = PortWhy::Stalled},
     "the line took no data for one second",
     "die Leitung hat eine Sekunde lang keine Daten angenommen"},
    {"SettingsOfAnOpenPort",
     {.Fault = PortFault::Failed,
      .Why = PortWhy::System,
      .SystemCode = 22,
      .SystemText = "Invalid argument",
      .Step = PortStep::Settings},
     "its line settings could not be applied: Invalid argument",
     "ihre Leitungseinstellungen konnten nicht angewendet werden: Invalid argument"},
    {"GoneForGood",
     {.Fault = PortFault::Gone,
      .Why = PortWhy::Vanished,
      .Step = PortStep::NoReturn,
      .StepDevice = "/dev/pts/7"},
     "its device vanished or hung up; /dev/pts/7 carries nothing that tells it from the next "
     "device to get its name",
     "sein Gerät ist verschwunden oder hat aufgelegt; /dev/pts/7 trägt nichts, was es von dem "
     "nächsten Gerät unterscheidet, das seinen Namen bekommt"},
    {"ReplacedWithItsLabel",
     {.Fault = PortFault::Replaced,
      .Why = PortWhy::NowAnother,
      .Name = "/dev/ttyUSB0",
      .Other = "1a86:7523"},
     "/dev/ttyUSB0 is now another device (1a86:7523), not using it",
     "/dev/ttyUSB0 ist jetzt ein anderes Gerät (1a86:7523) und wird nicht verwendet"},
    {"ReplacedWithoutALabel",
     {.Fault = PortFault::Replaced, .Why = PortWhy::NowAnother, .Name = "/dev/ttyUSB0"},
     "/dev/ttyUSB0 is now another device, not using it",
     "/dev/ttyUSB0 ist jetzt ein anderes Gerät und wird nicht verwendet"},
    {"NoSystemWords",
     {.Fault = PortFault::Failed, .Why = PortWhy::AtPath, .Name = "COM3", .SystemCode = 1167},
     "COM3: system error 1167",
     "COM3: Systemfehler 1167"},
    {"NoSuccessWords", {}, "", ""},
};

void PrintTo(const TWordsCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class PortWords : public ::testing::TestWithParam<TWordsCase> {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(PortWords, AreTheKindsWithTheirDetailsInEnglishAndInGermanAndInTheLogInEnglish) {
    {
        const TTranslations Texts(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(PortErrorText(GetParam().Error).toStdString(), GetParam().English);
    }
    const TTranslations Texts(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(PortErrorText(GetParam().Error).toStdString(), GetParam().German);
    EXPECT_EQ(PortErrorText(GetParam().Error, EPortWords::Source).toStdString(),
              GetParam().English)
        << "the log's words are the sources'";
}

INSTANTIATE_TEST_SUITE_P(Failures, PortWords, ::testing::ValuesIn(WordsCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A kind that has no words would reach the user as an empty reason.
TEST(PortWords, EveryKindHasWords) {
    for (int Why = static_cast<int>(PortWhy::System);
         Why <= static_cast<int>(PortWhy::LockKeptComingBack); ++Why) {
        const TComError Error{.Fault = PortFault::Failed,
                              .Why = static_cast<PortWhy>(Why),
                              .Name = "N",
                              .SystemText = "S"};
        EXPECT_FALSE(PortErrorText(Error).isEmpty()) << "kind " << Why;
    }
}

// The box of a port that could not be opened, in German: the frame and the
// reason both translated, the device's path and the system's words kept.
TEST(PortWords, TheBoxOfAPortThatCannotBeOpenedIsGermanInGerman) {
    const TTranslations Texts(QLocale(QLocale::German, QLocale::Germany));
    const TLineStatus Refused{
        ELineState::NoPort,
        3,
        {.Fault = PortFault::Busy, .Why = PortWhy::HeldWithFlock, .Name = "/dev/ttyUSB0"}};
    EXPECT_EQ(PortProblemText(Refused).toStdString(),
              "COM3 konnte nicht geöffnet werden.\n\n/dev/ttyUSB0 wird von einem anderen Programm "
              "gehalten, das seine flock-Sperre hat");
}

} // namespace
} // namespace tonvale
