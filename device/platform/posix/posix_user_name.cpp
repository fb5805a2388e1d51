#include "device/platform/posix/posix_user_name.h"

#include <array>
#include <pwd.h>

namespace tonvale::platform::posix {

std::string UserName(uid_t Uid) {
    passwd Entry{};
    passwd* Result = nullptr;
    std::array<char, 1024> Buffer{};
    if (::getpwuid_r(Uid, &Entry, Buffer.data(), Buffer.size(), &Result) == 0 && Result != nullptr)
        return Entry.pw_name;
    return std::to_string(Uid); // "of user 1234" in any language
}

} // namespace tonvale::platform::posix
