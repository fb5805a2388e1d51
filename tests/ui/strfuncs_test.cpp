#include "ui/port_dialog/strfuncs.h"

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

TEST(SplitFirst, KeepsEveryByteOfALongString) {
    // Longer than a 16-bit position could count.
    const std::string Tail(70000, 'x');
    std::string Rest;
    std::string Head;
    SplitFirst(Tail + "," + Tail, ',', Rest, Head);
    EXPECT_EQ(Head, Tail);
    EXPECT_EQ(Rest, Tail);
}

} // namespace
} // namespace tonvale
