#include "board/app/peer_link.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tonvale::board {

namespace fs = std::filesystem;

// A new link under a temporary name, renamed over the old one: a program
// that opens the path meanwhile finds either terminal, never none.
TPeerLink::TPeerLink(std::string Path, const std::string& Target, std::string& Error)
    : FPath(std::move(Path)), FTarget(Target) {
    const fs::path Temporary = FPath + ".new-" + std::to_string(::getpid());
    std::error_code Code;
    fs::remove(Temporary, Code);
    fs::create_symlink(Target, Temporary, Code);
    if (!Code)
        fs::rename(Temporary, FPath, Code);
    if (Code) {
        Error = FPath + ": " + Code.message();
        std::error_code Ignored;
        fs::remove(Temporary, Ignored);
        return;
    }
    FMade = true;
}

TPeerLink::~TPeerLink() {
    std::error_code Code;
    if (FMade && fs::read_symlink(FPath, Code) == FTarget && !Code)
        fs::remove(FPath, Code);
}

} // namespace tonvale::board
