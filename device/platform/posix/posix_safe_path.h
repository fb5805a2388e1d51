#pragma once

// A path walked one folder at a time, by descriptor, so that no link on the
// way is followed that the protected-links rule refuses: in a sticky folder
// that everyone may write, only a link of this user's or of the folder's
// owner is followed. The program judges this itself, whatever the kernel's
// fs.protected_symlinks says: a link that another user made there may lead
// anywhere, and whoever follows it writes or reads where that user chose.

#include <string>

namespace tonvale::platform::posix {

// The folder that holds a path's last entry, open, and that entry's name.
class SafePlace {
public:
    SafePlace() = default;
    SafePlace(SafePlace&& Other) noexcept;
    SafePlace& operator=(SafePlace&& Other) noexcept;
    SafePlace(const SafePlace&) = delete;
    SafePlace& operator=(const SafePlace&) = delete;
    ~SafePlace();

    bool Found() const { return FFolder >= 0; }
    // An O_PATH descriptor of the folder, for the *at calls.
    int Folder() const { return FFolder; }
    // The last entry: no link when the walk followed the last one, "." when
    // the path ends in a folder. It may be absent.
    const std::string& Name() const { return FName; }
    // The folder as walked, links replaced by where they led, and Name.
    std::string Path() const;
    // Where the walk stopped, when not Found: the entry that failed, or the
    // refused link (one that another user made in a folder that everyone may
    // write); empty where the walk could not begin.
    const std::string& Stopped() const { return FStopped; }
    // The errno of the call that failed there, or 0 for a refused link.
    int Error() const { return FError; }

private:
    friend SafePlace WalkSafely(const std::string& Path, bool FollowLast);
    int FFolder = -1;
    std::string FWalked; // the folder's path as walked
    std::string FName;
    std::string FStopped;
    int FError = 0;
};

// Walks Path (relative to the working folder unless absolute). Links in its
// folders are followed where the rule allows them; the last entry's link too
// when FollowLast. Nothing a refused link leads to is looked at.
SafePlace WalkSafely(const std::string& Path, bool FollowLast);

} // namespace tonvale::platform::posix
