#include "ui/port_dialog/strfuncs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace tonvale {
namespace {

struct TSplitCase {
    const char* S;
    const char* Head;
    const char* Rest;
};

TEST(SplitFirst, SplitsAtTheFirstComma) {
    const TSplitCase Cases[] = {
        {"a,b,c", "a", "b,c"}, {",abc", "", "abc"}, {"abc", "abc", ""},
        {"a,", "a", ""},       {"", "", ""},        {",", "", ""},
    };
    for (const TSplitCase& Case : Cases) {
        SCOPED_TRACE(Case.S);
        std::string Rest = "stale";
        std::string Head = "stale";
        SplitFirst(Case.S, ',', Rest, Head);
        EXPECT_EQ(Head, Case.Head);
        EXPECT_EQ(Rest, Case.Rest);
    }
}

TEST(SplitFirst, WalksAListWhenSAndRestAreOneVariable) {
    std::string List = "2,5";
    std::string Head;
    SplitFirst(List, ',', List, Head);
    EXPECT_EQ(Head, "2");
    EXPECT_EQ(List, "5");
    SplitFirst(List, ',', List, Head);
    EXPECT_EQ(Head, "5");
    EXPECT_EQ(List, "");
}

// The first comma lies beyond what a 16-bit position counts, Head and Rest
// differ, Rest holds more commas and both hold every other byte value, NUL
// included: a position cut to 16 bits, the last comma taken for the first,
// Head and Rest swapped, a byte lost at either side of the comma or a copy
// that stops at a NUL all show.
TEST(SplitFirst, KeepsEveryByteOfALongString) {
    std::string Head;
    for (std::size_t I = 0; Head.size() < 70000; ++I)
        if (const char Byte = static_cast<char>(I % 256); Byte != ',')
            Head.push_back(Byte);
    std::string Rest = Head.substr(0, 1000) + ",b,c," + std::string(1, '\0');
    std::reverse(Rest.begin(), Rest.end());
    std::string GotRest = "stale";
    std::string GotHead = "stale";
    SplitFirst(Head + "," + Rest, ',', GotRest, GotHead);
    EXPECT_EQ(GotHead.size(), Head.size());
    EXPECT_TRUE(GotHead == Head) << "the head differs";
    EXPECT_TRUE(GotRest == Rest) << "the rest differs";
}

} // namespace
} // namespace tonvale
