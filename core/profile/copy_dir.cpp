#include "core/profile/copy_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log.h"
#include "core/profile/file_copy.h"
#include "core/text.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

Result<void> copy_one_file(fs::path const& from, fs::path const& to)
{
    // No link is followed on either side, and a FIFO is opened without waiting for a writer, so a
    // special file in a profile cannot stall the copy.
    platform::UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (in.get() < 0)
        return fail(errno_text(errno));
    struct stat info { };
    if (::fstat(in.get(), &info) != 0)
        return fail(errno_text(errno));
    platform::UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (out.get() < 0)
        return fail(errno_text(errno));
    auto copied = S_ISREG(info.st_mode)
        ? copy_file_contents(in.get(), out.get(), static_cast<std::uint64_t>(info.st_size))
        : copy_stream(in.get(), out.get());
    if (!copied)
        return copied;
    if (::fchmod(out.get(), info.st_mode & 0777) != 0)
        return fail(errno_text(errno));
    if (out.close() != 0)
        return fail(errno_text(errno));
    return {};
}

} // namespace

Result<void> copy_dir_recursive(fs::path const& source, fs::path const& destination)
{
    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec)
        return fail(error_text(ec));
    fs::directory_iterator it(source, ec);
    if (ec)
        return fail(error_text(ec));
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        auto const& from = it->path();
        auto const to = destination / from.filename();
        auto own = fs::symlink_status(from, ec);
        if (ec)
            return fail(error_text(ec));
        if (fs::is_symlink(own)) {
            log::get("profile_core::utils")
                ->debug("[profile-core] Skipping symlink during copy: {}", path_text(from));
            continue;
        }
        auto copied = fs::is_directory(own) ? copy_dir_recursive(from, to) : copy_one_file(from, to);
        if (!copied)
            return copied;
    }
    if (ec)
        return fail(error_text(ec));
    return {};
}

} // namespace pellora
