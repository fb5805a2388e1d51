#pragma once

// Real file systems for the file tests: a folder of the test's own that
// another user can reach, a tmpfs of its own (small enough to fill, or
// read-only), a link of its own, and a child process that runs as "nobody". Each needs root;
// the reasons say so for a skip.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tonvale::testing {

// A fresh folder under /tmp with the mode given exactly (umask aside),
// removed with what it holds.
class TSharedFolder {
public:
    explicit TSharedFolder(mode_t Mode) {
        FPath = "/tmp/tonvale-files-" + std::to_string(::getpid()) + "-" +
                std::to_string(std::random_device()());
        if (::mkdir(FPath.c_str(), 0700) != 0 || ::chmod(FPath.c_str(), Mode) != 0)
            FPath.clear();
    }
    ~TSharedFolder() {
        if (!FPath.empty()) {
            std::error_code Ignored;
            std::filesystem::remove_all(FPath, Ignored);
        }
    }
    TSharedFolder(const TSharedFolder&) = delete;
    TSharedFolder& operator=(const TSharedFolder&) = delete;

    bool Made() const { return !FPath.empty(); }
    const std::string& Path() const { return FPath; }
    std::string File(const std::string& Name) const { return FPath + "/" + Name; }
    // The names in it, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> Names;
        for (const auto& Entry : std::filesystem::directory_iterator(FPath))
            Names.push_back(Entry.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }

private:
    std::string FPath;
};

// A tmpfs of its own over a fresh folder, unmounted at the end.
class TScratchMount {
public:
    // Options as mount -o takes them: "size=8k".
    explicit TScratchMount(const std::string& Options) : FFolder(0755) {
        if (::geteuid() != 0) {
            FReason = "needs root, to mount a tmpfs of its own";
            return;
        }
        if (!FFolder.Made() ||
            ::mount("tonvale-test", FFolder.Path().c_str(), "tmpfs", 0, Options.c_str()) != 0) {
            FReason = std::string("a tmpfs could not be mounted: ") + std::strerror(errno);
            return;
        }
        FMounted = true;
    }
    ~TScratchMount() {
        if (FMounted)
            ::umount2(FFolder.Path().c_str(), MNT_DETACH);
    }
    TScratchMount(const TScratchMount&) = delete;
    TScratchMount& operator=(const TScratchMount&) = delete;

    bool Mounted() const { return FMounted; }
    const std::string& Reason() const { return FReason; }
    const std::string& Path() const { return FFolder.Path(); }
    std::string File(const std::string& Name) const { return FFolder.File(Name); }

    // From now on nothing on it can be changed.
    bool MakeReadOnly() {
        return ::mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // And writable again.
    bool MakeWritable() {
        return ::mount(nullptr, Path().c_str(), nullptr, MS_REMOUNT, nullptr) == 0;
    }

private:
    TSharedFolder FFolder;
    bool FMounted = false;
    std::string FReason;
};

// Runs Body in a child process as "nobody" and returns its exit status (0
// to 255, 255 when it could not become nobody); nullopt, with a reason,
// when this process is not root or there is no such user.
inline std::optional<int> RunAsNobody(const std::function<int()>& Body,
                                      std::string* Reason = nullptr) {
    const passwd* Nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || Nobody == nullptr) {
        if (Reason != nullptr)
            *Reason = "needs root and the user nobody, to act as another user";
        return std::nullopt;
    }
    const uid_t Uid = Nobody->pw_uid;
    const gid_t Gid = Nobody->pw_gid;
    const pid_t Child = ::fork();
    if (Child < 0)
        return std::nullopt;
    if (Child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(Gid, Gid, Gid) != 0 ||
            ::setresuid(Uid, Uid, Uid) != 0)
            ::_exit(255);
        ::_exit(Body());
    }
    int Status = 0;
    if (::waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status))
        return 254;
    return WEXITSTATUS(Status);
}

// A symbolic link of the test's own, as the virtual board's --link is one.
class TScratchLink {
public:
    explicit TScratchLink(const std::string& Target) { MakeAgain(Target); }

    const std::string& Path() const { return FPath; }
    // A new link renamed over the old one, as the virtual board's restart
    // makes it: another inode, at once and never missing.
    void MakeAgain(const std::string& Target) {
        const std::string Fresh = FPath + ".new";
        ::unlink(Fresh.c_str());
        if (::symlink(Target.c_str(), Fresh.c_str()) != 0 ||
            ::rename(Fresh.c_str(), FPath.c_str()) != 0)
            throw std::runtime_error("the link could not be made");
    }

private:
    TSharedFolder FFolder{0700};
    std::string FPath = FFolder.File("board");
};

// Nobody's user and group, for files that nobody must own.
inline std::optional<std::pair<uid_t, gid_t>> NobodyIds() {
    const passwd* Nobody = ::getpwnam("nobody");
    if (Nobody == nullptr)
        return std::nullopt;
    return std::pair{Nobody->pw_uid, Nobody->pw_gid};
}

} // namespace tonvale::testing
