#pragma once

// A check that a result worked, naming its error when it did not.

#include "device/result.h"

#include <gtest/gtest.h>

namespace tonvale {

template <typename T, typename E>::testing::AssertionResult Worked(const TResult<T, E>& Result) {
    if (Result.Ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "failed: " << ::testing::PrintToString(Result.Error());
}

} // namespace tonvale
