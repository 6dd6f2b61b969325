#include "platform/rename_entry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace pellora::platform {

int rename_no_replace(int at, char const* from, char const* to)
{
    return ::renameat2(at, from, at, to, RENAME_NOREPLACE) == 0 ? 0 : errno;
}

std::size_t longest_name(int at)
{
    long const longest = ::fpathconf(at, _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

} // namespace pellora::platform
