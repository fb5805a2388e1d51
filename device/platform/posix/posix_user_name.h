#pragma once

// Users as a message names them.

#include <string>
#include <sys/types.h>

namespace tonvale::platform::posix {

// The login name of Uid ("nobody"), or its number ("1234") where it has none.
std::string UserName(uid_t Uid);

} // namespace tonvale::platform::posix
