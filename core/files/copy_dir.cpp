#include "core/files/copy_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/files/folder_walk.h"
#include "core/log.h"
#include "core/text.h"
#include "platform/file_copy.h"
#include "platform/folder_handle.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::UniqueFd;

namespace {

// What a file that is not copied is called in the log; none for a regular file.
char const* special_file_kind(unsigned type)
{
    switch (type) {
    case S_IFSOCK:
        return "socket";
    case S_IFIFO:
        return "FIFO";
    case S_IFCHR:
    case S_IFBLK:
        return "device";
    default:
        return nullptr;
    }
}

// Copies the regular file `name`; false (nothing created) when it turned out to be something else by the
// time it was opened.
Result<bool> copy_one_file(int from_folder, std::string const& name, int to_folder, std::uint64_t& bytes)
{
    // No link is followed on either side, and nothing is opened in a way that waits (a FIFO that took the
    // file's place meanwhile) or makes a terminal ours, so a special file cannot stall the copy.
    UniqueFd in(
        ::openat(from_folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!in.valid())
        return fail(errno_text(errno));
    struct stat info { };
    if (::fstat(in.get(), &info) != 0)
        return fail(errno_text(errno));
    if (!S_ISREG(info.st_mode))
        return false;
    UniqueFd out(
        ::openat(to_folder, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!out.valid())
        return fail(errno_text(errno));
    if (auto copied
        = platform::copy_file_contents(in.get(), out.get(), static_cast<std::uint64_t>(info.st_size));
        !copied)
        return fail(error_text(copied.error()));
    if (::fchmod(out.get(), info.st_mode & 0777) != 0)
        return fail(errno_text(errno));
    if (out.close() != 0)
        return fail(errno_text(errno));
    bytes += static_cast<std::uint64_t>(info.st_size);
    return true;
}

// The folder of the copy that the walk of the source is in, one level down for each level of the walk.
class CopyTarget {
public:
    [[nodiscard]] Result<void> start(fs::path const& destination)
    {
        auto top = platform::open_folder(AT_FDCWD, destination.c_str());
        if (!top)
            return fail(error_text(top.error()));
        auto descent = FolderDescent::start(std::move(*top));
        if (!descent)
            return fail(descent.error());
        m_descent.emplace(std::move(*descent));
        return {};
    }

    [[nodiscard]] int get() const { return m_descent->get(); }

    [[nodiscard]] Result<void> enter(std::string const& name)
    {
        // An existing folder of the same name is copied into, as an existing file is overwritten.
        if (::mkdirat(get(), name.c_str(), 0777) != 0 && errno != EEXIST)
            return fail(errno_text(errno));
        auto child = platform::open_folder(get(), name.c_str());
        if (!child)
            return fail(error_text(child.error()));
        auto identity = platform::identify(child->get());
        if (!identity)
            return fail(error_text(identity.error()));
        m_descent->enter(std::move(*child), *identity);
        return {};
    }

    [[nodiscard]] Result<void> leave()
    {
        auto up = m_descent->leave();
        if (!up)
            return fail(up.error());
        if (!*up)
            return fail("the copy's folder was moved while it was being written");
        return {};
    }

private:
    std::optional<FolderDescent> m_descent;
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
    FolderVisitor visitor;
    visitor.file
        = [&](int folder, std::string const& name, unsigned type, WalkPath const& at) -> Result<void> {
        if (options.skip && options.skip(name, type, at.depth()))
            return {};
        if (type == S_IFLNK) {
            auto const logger = log::get("profile_core::utils");
            // The path is only put together for a line that is written: it grows with the depth.
            if (logger->should_log(spdlog::level::debug))
                logger->debug("[profile-core] Skipping symlink during copy: {}", path_text(at.path()));
            return {};
        }
        // A socket cannot be opened, a FIFO would copy whatever a writer happens to put in, a device reads
        // without end (or acts when opened): none of them is a profile's data, and none is ever opened.
        if (auto const kind = special_file_kind(type)) {
            log::get("profile_core::utils")
                ->warn("[profile-core] Skipped {} during copy: {}", kind, path_text(at.path()));
            return {};
        }
        auto copied = copy_one_file(folder, name, target.get(), bytes);
        if (!copied)
            return fail(path_text(at.path()) + ": " + copied.error());
        if (!*copied) {
            log::get("profile_core::utils")
                ->warn("[profile-core] Skipped a special file during copy: {}", path_text(at.path()));
            return {};
        }
        if (options.copied)
            options.copied(bytes);
        return {};
    };
    // A folder left out is passed by: nothing below it is read.
    visitor.pass_by = [&](std::string const& name, WalkPath const& at) {
        return options.skip && options.skip(name, S_IFDIR, at.depth());
    };
    visitor.enter = [&](int, int, std::string const& name, WalkPath const&) { return target.enter(name); };
    visitor.leave = [&](int, std::string const&, platform::FileIdentity const&, WalkPath const&) {
        return target.leave();
    };
    visitor.doing = "copied";
    return walk_folder(top.get(), source, visitor);
}

} // namespace pellora
