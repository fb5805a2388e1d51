#pragma once

// Directories and symbolic links of a test's own, under the system's
// temporary directory, gone with the object.

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tonvale::testing {

// A directory of the test's own, removed with everything in it.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& Prefix) {
        std::string Template =
            (std::filesystem::temp_directory_path() / (Prefix + "XXXXXX")).string();
        if (::mkdtemp(Template.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        FPath = Template;
    }
    ~ScratchDirectory() {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& Path() const { return FPath; }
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

// A symbolic link of the test's own, as the virtual board's --link is one.
class ScratchLink {
public:
    explicit ScratchLink(const std::string& Target) { MakeAgain(Target); }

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
    ScratchDirectory FDir{"tonvale-link"};
    std::string FPath = FDir.Path() + "/board";
};

} // namespace tonvale::testing
