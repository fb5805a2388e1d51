// The path walk that every save, read and port open goes through: where it
// ends for the shapes a path takes (links absolute and relative, "..", a
// loop, a folder that is missing), with links that the rule allows.

#include "device/platform/posix/posix_safe_path.h"
#include "support/scratch_files.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tonvale {
namespace {

using platform::posix::WalkSafely;

struct TWalkCase {
    const char* Name;
    const char* Path; // in the scratch folder, "@" for the folder itself
    bool FollowLast;
    const char* Ends; // where the walk ends, in the scratch folder; "" when it fails
    int Error;        // the errno of a failure
};

void PrintTo(const TWalkCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class PathWalk : public ::testing::TestWithParam<TWalkCase> {};

// The scratch folder holds: a/b/file, up -> a/b/.. (relative), abs -> the
// absolute path of a/b, last -> a/b/file, loop -> loop, gone -> missing.
TEST_P(PathWalk, EndsWhereTheSystemWould) {
    testing::TSharedFolder Root(0700);
    ASSERT_TRUE(Root.Made());
    const std::string R = Root.Path();
    ASSERT_EQ(::mkdir((R + "/a").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((R + "/a/b").c_str(), 0700), 0);
    ASSERT_EQ(::close(::creat((R + "/a/b/file").c_str(), 0600)), 0);
    ASSERT_EQ(::symlink("a/b/..", (R + "/up").c_str()), 0);
    ASSERT_EQ(::symlink((R + "/a/b").c_str(), (R + "/abs").c_str()), 0);
    ASSERT_EQ(::symlink("a/b/file", (R + "/last").c_str()), 0);
    ASSERT_EQ(::symlink("loop", (R + "/loop").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (R + "/gone").c_str()), 0);

    const TWalkCase& Case = GetParam();
    std::string Path = Case.Path;
    Path = Path == "@" ? R : R + "/" + Path;
    const auto Place = WalkSafely(Path, Case.FollowLast);
    if (std::string(Case.Ends).empty()) {
        EXPECT_FALSE(Place.Found()) << Place.Path();
        EXPECT_EQ(Place.Error(), Case.Error) << Place.Stopped();
        return;
    }
    ASSERT_TRUE(Place.Found()) << Place.Stopped();
    const std::string Ends = Case.Ends;
    EXPECT_EQ(Place.Path(), Ends == "@" ? R : R + "/" + Ends);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PathWalk,
    ::testing::Values(TWalkCase{"PlainFile", "a/b/file", true, "a/b/file", 0},
                      TWalkCase{"NewFile", "a/b/new", true, "a/b/new", 0},
                      TWalkCase{"DotDotInThePath", "a/b/../b/./file", true, "a/b/file", 0},
                      TWalkCase{"RelativeLinkWithDotDot", "up/b/file", true, "a/b/file", 0},
                      TWalkCase{"AbsoluteLink", "abs/file", true, "a/b/file", 0},
                      TWalkCase{"LastLinkFollowed", "last", true, "a/b/file", 0},
                      TWalkCase{"LastLinkKept", "last", false, "last", 0},
                      TWalkCase{"DanglingLinkLeadsToANewFile", "gone", true, "missing", 0},
                      TWalkCase{"TheFolderItself", "@", true, "@", 0},
                      TWalkCase{"ALoop", "loop/x", true, "", ELOOP},
                      TWalkCase{"AMissingFolder", "none/file", true, "", ENOENT},
                      TWalkCase{"AFileAsAFolder", "a/b/file/x", true, "", ENOTDIR}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
} // namespace tonvale
