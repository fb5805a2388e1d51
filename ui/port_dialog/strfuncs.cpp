#include "ui/port_dialog/strfuncs.h"

#include <utility>

namespace tonvale {

void SplitFirst(std::string S, char Delim, std::string& Rest, std::string& Head) {
    Head.clear();
    Rest.clear();
    const std::string::size_type P = S.find(Delim);
    if (P == std::string::npos) {
        Head = std::move(S);
        return;
    }
    Head = S.substr(0, P);
    Rest = S.substr(P + 1);
}

} // namespace tonvale
