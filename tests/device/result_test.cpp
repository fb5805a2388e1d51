// The one result shape: which side it holds decides what callers see.

#include "device/result.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <variant>

namespace tonvale {
namespace {

struct TFileError {
    int Kind = 0; // 0: none
    std::string Path;
};

TEST(Result, AValueIsASuccessAndItsErrorIsTheEmptyOne) {
    const TResult<int, TFileError> Read = 0; // a value that is "false" is still a success
    EXPECT_TRUE(Read.Ok());
    EXPECT_TRUE(static_cast<bool>(Read));
    EXPECT_EQ(Read.Value(), 0);
    EXPECT_EQ(Read.Error().Kind, 0);
    EXPECT_EQ(Read.Error().Path, "");
}

TEST(Result, AnErrorIsAFailureWithItsDetailsAndNoValue) {
    const TResult<int, TFileError> Read = TFileError{2, "/tmp/a"};
    EXPECT_FALSE(Read.Ok());
    EXPECT_EQ(Read.Error().Kind, 2);
    EXPECT_EQ(Read.Error().Path, "/tmp/a");
    EXPECT_THROW((void)Read.Value(), std::bad_variant_access);
}

TEST(Result, TheValueMovesOut) {
    TResult<std::unique_ptr<int>, TFileError> Made = std::make_unique<int>(7);
    const std::unique_ptr<int> Taken = std::move(Made).Value();
    ASSERT_TRUE(Taken);
    EXPECT_EQ(*Taken, 7);
}

TEST(Result, WithoutAValueMadeEmptyItWorkedAndWithAnErrorItDidNot) {
    const TResult<void, TFileError> Worked;
    EXPECT_TRUE(Worked.Ok());
    EXPECT_EQ(Worked.Error().Kind, 0);
    const TResult<void, TFileError> Failed = TFileError{}; // even an error of kind 0
    EXPECT_FALSE(Failed.Ok());
    EXPECT_FALSE(static_cast<bool>(Failed));
}

} // namespace
} // namespace tonvale
