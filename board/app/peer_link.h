#pragma once

// A stable name for the board's line: a symbolic link to the pseudo-terminal
// that the program is to open. A restarted board moves the link to its new
// terminal, so a program pointed at the link finds it again by itself.

#include <string>

namespace tonvale::board {

class TPeerLink {
public:
    // Points Path at Target, replacing whatever link was there in one step.
    TPeerLink(std::string Path, const std::string& Target, std::string& Error);
    // Removes the link, unless another board has moved it since.
    ~TPeerLink();
    TPeerLink(const TPeerLink&) = delete;
    TPeerLink& operator=(const TPeerLink&) = delete;

    bool Made() const { return FMade; }

private:
    std::string FPath;
    std::string FTarget;
    bool FMade = false;
};

} // namespace tonvale::board
