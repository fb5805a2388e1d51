// tonvale --apply in-process over the recording backend: its exit status and
// its one line for a port that opens, one that does not, and one whose line
// settings fail.

#include "support/recording_backend.h"
#include "ui/app/board_apply.h"

#include <gtest/gtest.h>
#include <string>

namespace tonvale {
namespace {

TEST(BoardApply, SucceedsOnlyWhenThePortTookItsLineSettings) {
    struct TCase {
        const char* What;
        bool FailOpen;
        bool FailSettings;
        int Status;
        std::string Said; // a part of the line on standard output or error
    };
    const TCase Cases[] = {
        {"a port that opens", false, false, 0, "tonvale: the board on COM1 is set up\n"},
        {"one that does not", true, false, 1, "COM1: Permission denied"},
        {"one whose settings fail", false, true, 1,
         "its line settings could not be applied: Invalid argument"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        testing::RecordingBackend Backend;
        Backend.FailOpen = Case.FailOpen;
        Backend.FailSettings = Case.FailSettings;
        TStartOptions Start;
        Start.Port = 1;
        Start.Apply = true;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int Status = ApplyToBoard(Start);
        const std::string Said =
            ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Status, Case.Status) << Said;
        EXPECT_NE(Said.find(Case.Said), std::string::npos) << Said;
    }
}

} // namespace
} // namespace tonvale
