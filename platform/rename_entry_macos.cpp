#include "platform/rename_entry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <unistd.h>

namespace pellora::platform {

int rename_no_replace(int at, char const* from, char const* to)
{
    return ::renameatx_np(at, from, at, to, RENAME_EXCL) == 0 ? 0 : errno;
}

std::size_t longest_name(int at)
{
    long const longest = ::fpathconf(at, _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

} // namespace pellora::platform
