#include "core/profile/dir_size.h"

namespace pellora {

namespace fs = std::filesystem;

std::uint64_t dir_size_bytes(fs::path const& dir)
{
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return 0;
    std::uint64_t total = 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        auto const& entry = *it;
        std::error_code entry_ec;
        auto own = fs::symlink_status(entry.path(), entry_ec);
        if (!entry_ec && fs::is_symlink(own))
            continue;
        auto status = fs::status(entry.path(), entry_ec);
        if (!entry_ec && fs::is_directory(status)) {
            total += dir_size_bytes(entry.path());
            continue;
        }
        auto size = fs::file_size(entry.path(), entry_ec);
        if (!entry_ec)
            total += size;
    }
    return total;
}

} // namespace pellora
