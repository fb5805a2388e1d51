#pragma once

// The real tonvale-board as a child process of a test, in the test's own
// environment, where every COMn leads to no port of the machine.

#include "support/child_process.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tonvale::board::testing {

using tonvale::testing::TChild;

// Its standard error goes to the test's own unless Errors says otherwise, so
// that the lines read are the board's output alone.
inline std::unique_ptr<TChild> StartBoard(std::vector<std::string> Args,
                                          TChild::EErrors Errors = TChild::EErrors::Apart) {
    Args.insert(Args.begin(), TONVALE_BOARD_EXE);
    return std::make_unique<TChild>(std::move(Args), tonvale::testing::InheritedEnvironment(),
                                    Errors);
}

} // namespace tonvale::board::testing
