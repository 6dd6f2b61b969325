/*
 * Reads the file in blocks of up to 16 KiB and gives out the text only when every read succeeded
 * and the whole is valid UTF-8.
 */
#include "core/discovery/read_text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/text.h"

namespace pellora {

std::optional<std::string> read_text_file(std::filesystem::path const& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string data;
    char buffer[16384];
    bool failed = false;
    for (;;) {
        auto n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true; // a folder opens but reads with EISDIR
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    // Checked on the whole text, since a block may end in the middle of a multi-byte character.
    if (failed || !is_valid_utf8(data))
        return std::nullopt;
    return data;
}

} // namespace pellora
