#pragma once

// Small string helpers of the user interface.

#include <string>

namespace tonvale {

// Head := the part of S before the first Delim, Rest := the part after it.
// With no Delim, all of S goes to Head. S is taken by value, so a caller may
// pass the same variable as S and as Rest to walk a list.
void SplitFirst(std::string S, char Delim, std::string& Rest, std::string& Head);

} // namespace tonvale
