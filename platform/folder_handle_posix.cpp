/*
 * Opens a folder so that its entries can be read, refusing a symbolic link as the last component.
 */
#include "platform/folder_handle.h"

#include <fcntl.h>

namespace pellora::platform {

Expected<UniqueFd> open_folder(int at, char const* name)
{
    UniqueFd folder(::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.valid())
        return last_failure();
    return folder;
}

} // namespace pellora::platform
