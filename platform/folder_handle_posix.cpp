/*
 * Opens folders for reading with openat; O_NOFOLLOW refuses a link as the last part of the name.
 */
#include "platform/folder_handle.h"

#include <fcntl.h>

namespace pellora::platform {

UniqueFd open_folder(int at, char const* name)
{
    return UniqueFd(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace pellora::platform
