/*
 * Walks a path by keeping a queue of names still to visit and one open descriptor of the folder
 * reached so far. Each name is looked up relative to that descriptor; a folder moves it on, and a
 * followed link puts its target's names at the front of the queue. The text in FWalked moves with
 * the descriptor, only to report where the walk went. The last entry is named but never opened,
 * which leaves that to the caller through Folder() and Name().
 */
#include "device/platform/posix/posix_safe_path.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tonvale::platform::posix {
namespace {

// As many links as the kernel follows in one path. (The one-character
// names below are assigned as characters: GCC 12 at -O3 warns falsely of a
// literal's copy, -Wrestrict.)
constexpr int MaxLinks = 40;

// The kernel's protected-links rule, judged here for every link.
bool MayFollow(const struct stat& Link, const struct stat& Folder) {
    const bool Shared = (Folder.st_mode & S_ISVTX) != 0 && (Folder.st_mode & S_IWOTH) != 0;
    // With a folder of mode 1777 owned by user 0, user 1000 follows links of users 1000 and 0, but
    // not of 1001; in a 0755 folder every link passes.
    return !Shared || Link.st_uid == ::geteuid() || Link.st_uid == Folder.st_uid;
}

// The names of Path in order, empty ones and "." left out.
void PushNames(std::deque<std::string>& Names, const std::string& Path) {
    std::deque<std::string> Own;
    std::size_t Start = 0;
    while (Start <= Path.size()) {
        // Without another slash End is the path's size, so Start passes it and the loop ends.
        const std::size_t End = std::min(Path.find('/', Start), Path.size());
        std::string Name = Path.substr(Start, End - Start);
        if (!Name.empty() && Name != ".")
            Own.push_back(std::move(Name));
        Start = End + 1;
    }
    // In front, because a link's target must be walked before the names that followed the link.
    Names.insert(Names.begin(), Own.begin(), Own.end());
}

std::string Joined(const std::string& Folder, const std::string& Name) {
    return Folder == "/" ? "/" + Name : Folder + "/" + Name;
}

std::string ParentOf(const std::string& Folder) {
    const std::size_t Slash = Folder.rfind('/');
    // "/dev/pts" gives "/dev"; "/dev" and "/" both give "/".
    return Slash == 0 || Slash == std::string::npos ? "/" : Folder.substr(0, Slash);
}

std::string WorkingFolder() {
    std::string Folder(PATH_MAX, '\0');
    if (::getcwd(Folder.data(), Folder.size()) == nullptr)
        return ".";
    Folder.resize(std::strlen(Folder.c_str()));
    return Folder;
}

int OpenFolder(int At, const char* Name) {
    // O_NOFOLLOW makes the open fail if the entry became a link after it was examined.
    return ::openat(At, Name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

SafePlace::SafePlace(SafePlace&& Other) noexcept
    : FFolder(std::exchange(Other.FFolder, -1)), FWalked(std::move(Other.FWalked)),
      FName(std::move(Other.FName)), FStopped(std::move(Other.FStopped)), FError(Other.FError) {}

SafePlace& SafePlace::operator=(SafePlace&& Other) noexcept {
    if (this != &Other) {
        if (FFolder >= 0)
            ::close(FFolder);
        // The -1 left in Other keeps its destructor from closing the descriptor now held here.
        FFolder = std::exchange(Other.FFolder, -1);
        FWalked = std::move(Other.FWalked);
        FName = std::move(Other.FName);
        FStopped = std::move(Other.FStopped);
        FError = Other.FError;
    }
    return *this;
}

SafePlace::~SafePlace() {
    if (FFolder >= 0)
        ::close(FFolder);
}

std::string SafePlace::Path() const {
    return FName == "." ? FWalked : Joined(FWalked, FName);
}

SafePlace WalkSafely(const std::string& Path, bool FollowLast) {
    SafePlace Place;
    // Error arrives by value, so the close cannot overwrite the errno being reported. Place is
    // moved out, so callers must return at once.
    const auto Fail = [&Place](int Error, std::string Where = {}) {
        if (Place.FFolder >= 0)
            ::close(std::exchange(Place.FFolder, -1));
        Place.FError = Error;
        Place.FStopped = std::move(Where);
        return std::move(Place);
    };
    const bool Absolute = !Path.empty() && Path[0] == '/';
    Place.FWalked = Absolute ? "/" : WorkingFolder();
    Place.FFolder = OpenFolder(AT_FDCWD, Absolute ? "/" : ".");
    if (Place.FFolder < 0)
        return Fail(errno);
    std::deque<std::string> Names;
    PushNames(Names, Path);
    int Links = 0;
    while (!Names.empty()) {
        const std::string Name = std::move(Names.front());
        Names.pop_front();
        const bool Last = Names.empty();
        const std::string Here = Joined(Place.FWalked, Name);
        struct stat Entry {};
        // ".." is never a link, and opening it from the descriptor gives the real parent of
        // wherever a link led.
        if (Name != ".." &&
            ::fstatat(Place.FFolder, Name.c_str(), &Entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (Last && errno == ENOENT) {
                Place.FName = Name; // a new file
                return Place;
            }
            return Fail(errno, Here);
        }
        if (Name != ".." && S_ISLNK(Entry.st_mode)) {
            if (Last && !FollowLast) {
                Place.FName = Name;
                return Place;
            }
            struct stat Folder {};
            if (::fstat(Place.FFolder, &Folder) != 0)
                return Fail(errno, Here);
            if (!MayFollow(Entry, Folder))
                return Fail(0, Here);
            // Counted over the whole walk: the 40th link is followed and the 41st fails, which
            // also ends a link that leads to itself.
            if (++Links > MaxLinks)
                return Fail(ELOOP, Here);
            std::string Target(PATH_MAX, '\0');
            const ssize_t Length =
                ::readlinkat(Place.FFolder, Name.c_str(), Target.data(), Target.size());
            if (Length < 0)
                return Fail(errno, Here);
            // readlinkat writes no terminator; its count alone gives the target's length.
            Target.resize(static_cast<std::size_t>(Length));
            PushNames(Names, Target);
            // A relative target continues from the link's own folder, which is still open; an
            // absolute one starts again at the root.
            if (!Target.empty() && Target[0] == '/') {
                const int Root = OpenFolder(AT_FDCWD, "/");
                if (Root < 0)
                    return Fail(errno);
                ::close(std::exchange(Place.FFolder, Root));
                Place.FWalked.assign(1, '/');
            }
            if (Names.empty()) { // a link to "/" or to "."
                Place.FName.assign(1, '.');
                return Place;
            }
            continue;
        }
        if (Last && Name != "..") {
            Place.FName = Name;
            return Place;
        }
        const int Next = OpenFolder(Place.FFolder, Name.c_str());
        if (Next < 0)
            return Fail(errno, Here);
        ::close(std::exchange(Place.FFolder, Next));
        Place.FWalked = Name == ".." ? ParentOf(Place.FWalked) : Here;
    }
    // Reached for a path without names, such as "/", or one ending in ".."; "/dev" has already
    // returned as "dev" in "/".
    Place.FName.assign(1, '.'); // the path ends in a folder
    return Place;
}

} // namespace tonvale::platform::posix
