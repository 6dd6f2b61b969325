/*
 * Reads, edits and removes a file that may sit behind symbolic links. The links are followed to
 * the real file first, because a rename or unlink on the link's own name would hit the link
 * instead. Edit and removal then lock the target's folder and read the content under that lock, so
 * cooperating processes take turns. A program that takes no lock can still write in between, so an
 * edit also hands a second read to the atomic write and starts another round when the content
 * differs.
 */
#include "core/files/user_file.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/file_lock.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;
constexpr int kMaxRounds = 8;

} // namespace

Result<fs::path> write_target(fs::path const& file)
{
    auto current = file;
    // The bound is inclusive: 40 links take 40 passes, and the 41st looks at what the last one
    // points to.
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat status { };
        if (::lstat(current.c_str(), &status) != 0) {
            // A missing name is a valid answer, also at the end of a dangling link: a write then
            // creates the file there.
            if (errno == ENOENT)
                return current;
            return fail(errno_text(errno));
        }
        if (!S_ISLNK(status.st_mode))
            return current;
        std::error_code ec;
        auto const target = fs::read_symlink(current, ec);
        if (ec)
            return fail(error_text(ec));
        // A relative target counts from the link's own folder: /home/ann/a pointing to ../b
        // becomes /home/ann/../b, left for the system to resolve.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return fail(errno_text(ELOOP));
}

Result<std::optional<std::string>> read_user_file(fs::path const& file, std::size_t cap)
{
    struct stat status { };
    if (::stat(file.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return std::optional<std::string>();
        return fail(errno_text(errno));
    }
    auto bytes = read_small_file(file, Links::Follow, cap);
    if (!bytes)
        return fail(bytes.error());
    return std::optional<std::string>(std::move(*bytes));
}

Result<bool> remove_user_file_if(fs::path const& file, std::string_view content)
{
    auto target = write_target(file);
    if (!target)
        return fail(target.error());
    auto const folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
    std::error_code ec;
    // A missing folder means there is nothing to remove. Unlike an edit, a removal does not create
    // it.
    if (!fs::is_directory(folder, ec))
        return false;
    auto lock = FileLock::wait_for(folder);
    if (!lock)
        return fail(lock.error());
    auto current = read_user_file(*target);
    if (!current)
        return fail(current.error());
    if (!*current || **current != content)
        return false;
    if (::unlink(target->c_str()) != 0)
        return errno == ENOENT ? Result<bool>(false) : fail(errno_text(errno));
    return true;
}

Result<bool> edit_user_file(
    fs::path const& file, FileChange const& change, std::size_t cap, FileAccess access)
{
    auto target = write_target(file);
    if (!target)
        return fail(target.error());
    std::error_code ec;
    auto const folder = target->parent_path().empty() ? fs::path(".") : target->parent_path();
    fs::create_directories(folder, ec);
    if (ec)
        return fail(error_text(ec));
    // The folder is locked, not the file: the file is replaced by a rename at every write.
    auto lock = FileLock::wait_for(folder);
    if (!lock)
        return fail(lock.error());
    for (int round = 0; round < kMaxRounds; ++round) {
        auto current = read_user_file(*target, cap);
        if (!current)
            return fail(current.error());
        auto wanted = change(*current);
        if (!wanted)
            return fail(wanted.error());
        if (!*wanted || *wanted == *current)
            return false;
        // A failed read counts as changed, so nothing is replaced; the next round reads again and
        // reports the error if it persists.
        auto const unchanged = [&] {
            auto now = read_user_file(*target, cap);
            return now && *now == *current;
        };
        auto written = write_file_atomically_if(*target, **wanted, unchanged, access);
        if (!written)
            return fail(written.error());
        if (*written)
            return true;
    }
    return fail("it keeps changing");
}

} // namespace pellora
