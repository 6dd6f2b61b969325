#include "core/profile/copy_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/folder_walk.h"
#include "core/log.h"
#include "core/profile/file_copy.h"
#include "core/text.h"
#include "platform/folder_handle.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::UniqueFd;

namespace {

Result<void> copy_one_file(int from_folder, std::string const& name, int to_folder, std::uint64_t& bytes)
{
    // No link is followed on either side, and a FIFO is opened without waiting for a writer, so a
    // special file in a profile cannot stall the copy.
    UniqueFd in(
        ::openat(from_folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!in.valid())
        return fail(errno_text(errno));
    struct stat info { };
    if (::fstat(in.get(), &info) != 0)
        return fail(errno_text(errno));
    UniqueFd out(
        ::openat(to_folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out.valid())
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
    if (S_ISREG(info.st_mode))
        bytes += static_cast<std::uint64_t>(info.st_size);
    return {};
}

// The folder of the copy that the walk of the source is in: one descriptor at a time, the way back up
// through "..", trusted only while it is still the folder the copy came from.
class CopyTarget {
public:
    [[nodiscard]] Result<void> start(fs::path const& destination)
    {
        m_current = platform::open_folder(AT_FDCWD, destination.c_str());
        return remember();
    }

    [[nodiscard]] int get() const { return m_current.get(); }

    [[nodiscard]] Result<void> enter(std::string const& name)
    {
        // An existing folder of the same name is copied into, as an existing file is overwritten.
        if (::mkdirat(m_current.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
            return fail(errno_text(errno));
        m_current = platform::open_folder(m_current.get(), name.c_str());
        return remember();
    }

    [[nodiscard]] Result<void> leave()
    {
        m_levels.pop_back();
        auto parent = platform::open_folder(m_current.get(), "..");
        if (!parent.valid())
            return fail(errno_text(errno));
        auto identity = platform::identify(parent.get());
        if (!identity)
            return fail(errno_text(errno));
        if (!identity->same_file(m_levels.back()))
            return fail("the copy's folder was moved while it was being written");
        m_current = std::move(parent);
        return {};
    }

private:
    Result<void> remember()
    {
        if (!m_current.valid())
            return fail(errno_text(errno));
        auto identity = platform::identify(m_current.get());
        if (!identity)
            return fail(errno_text(errno));
        m_levels.push_back(*identity);
        return {};
    }

    UniqueFd m_current;
    std::vector<platform::FileIdentity> m_levels;
};

} // namespace

Result<void> copy_dir_recursive(fs::path const& source, fs::path const& destination)
{
    return copy_dir_recursive(source, destination, CopyOptions {});
}

Result<void> copy_dir_recursive(
    fs::path const& source, fs::path const& destination, CopyOptions const& options)
{
    std::error_code ec;
    fs::create_directories(destination, ec);
    if (ec)
        return fail(error_text(ec));
    UniqueFd top(::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top.valid())
        return fail(errno_text(errno));
    CopyTarget target;
    if (auto started = target.start(destination); !started)
        return started;

    std::uint64_t bytes = 0;
    // A skipped folder is still walked (the walk cannot be told to pass one by), but nothing below it
    // is copied: `skipping` counts how deep inside skipped folders the walk is.
    int skipping = 0;
    int depth = 0;
    FolderVisitor visitor;
    visitor.file
        = [&](int folder, std::string const& name, unsigned type, fs::path const& shown) -> Result<void> {
        if (skipping > 0 || (options.skip && options.skip(name, type, depth)))
            return {};
        if (type == S_IFLNK) {
            log::get("profile_core::utils")
                ->debug("[profile-core] Skipping symlink during copy: {}", path_text(shown));
            return {};
        }
        // A device reads without end (or acts when opened): it is never opened.
        if (type == S_IFCHR || type == S_IFBLK)
            return fail("cannot copy the device " + path_text(shown));
        auto copied = copy_one_file(folder, name, target.get(), bytes);
        if (copied && options.copied)
            options.copied(bytes);
        return copied;
    };
    visitor.enter = [&](int, int, std::string const& name, fs::path const&) -> Result<void> {
        if (skipping > 0 || (options.skip && options.skip(name, S_IFDIR, depth))) {
            ++skipping;
            return {};
        }
        ++depth;
        return target.enter(name);
    };
    visitor.leave
        = [&](int, std::string const&, platform::FileIdentity const&, fs::path const&) -> Result<void> {
        if (skipping > 0) {
            --skipping;
            return {};
        }
        --depth;
        return target.leave();
    };
    visitor.doing = "copied";
    return walk_folder(top.get(), source, visitor);
}

} // namespace pellora
