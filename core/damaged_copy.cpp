/*
 * Copies an unreadable file's bytes to a stamped name in the same folder, unless an earlier copy
 * there already holds them. The new copy is written under a hidden temporary name, flushed, and
 * only then linked to its final name, so a half-written file never bears that name. Once the
 * folder is open, entries are reached through its descriptor, so they stay in one folder even if
 * its path changes meanwhile.
 */
#include "core/damaged_copy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/folder_walk.h"
#include "core/text.h"
#include "platform/file_copy.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::UniqueFd;

namespace {

// True when the two open regular files hold the same bytes (sizes already compared).
bool same_bytes(int a, int b)
{
    char left[65536];
    char right[sizeof left];
    // Reading at explicit offsets leaves both descriptors' own positions alone, so the source is
    // still at its start when it is copied later. A file of 100000 bytes takes a round of 65536,
    // one of 34464, and a read of 0 that ends the comparison as equal.
    for (off_t at = 0;;) {
        auto const n = ::pread(a, left, sizeof left, at);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // A short read of the second file counts as a difference; the cost is one more copy, not a
        // lost one.
        if (::pread(b, right, static_cast<std::size_t>(n), at) != n || std::memcmp(left, right, n) != 0)
            return false;
        at += n;
    }
}

// An earlier copy of the same bytes in the folder, if there is one.
std::optional<fs::path> earlier_copy(int folder, fs::path const& file, int source, off_t size)
{
    auto const prefix = file.filename().string() + ".damaged-";
    auto entries = list_folder(folder);
    if (!entries)
        return std::nullopt;
    for (auto const& entry : *entries) {
        if (entry.type != S_IFREG || !entry.name.starts_with(prefix))
            continue;
        // The entry may have been replaced since the listing: a link is not followed, a pipe does
        // not block the open, and type and size are taken again from the open file.
        UniqueFd copy(::openat(folder, entry.name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat info { };
        if (copy.valid() && ::fstat(copy.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == size
            && same_bytes(source, copy.get()))
            return file.parent_path() / entry.name;
    }
    return std::nullopt;
}

std::string copy_stamp()
{
    // The first 19 characters end at the seconds, so YYYY-MM-DDTHH:MM:SS becomes YYYYMMDDTHHMMSSZ.
    auto stamp = rfc3339_now().substr(0, 19);
    std::erase(stamp, ':');
    std::erase(stamp, '-');
    return stamp + "Z";
}

} // namespace

Result<fs::path> keep_damaged_copy(fs::path const& file)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer before the type check below could
    // refuse it.
    UniqueFd source(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!source.valid())
        return fail(errno_text(errno));
    struct stat info { };
    if (::fstat(source.get(), &info) != 0)
        return fail(errno_text(errno));
    if (!S_ISREG(info.st_mode))
        return fail("not a regular file");
    // A bare file name has an empty parent, which cannot be opened; "." stands in for it.
    auto const parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    UniqueFd folder(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return fail(errno_text(errno));
    if (auto found = earlier_copy(folder.get(), file, source.get(), info.st_size))
        return *found;

    // Written whole under a name of its own first, then linked to the copy's name, which never replaces
    // a file that has that name already.
    auto const base = file.filename().string() + ".damaged-" + copy_stamp();
    // The leading dot keeps this name from matching the prefix earlier_copy looks for, so an
    // unfinished copy is not taken for a kept one.
    auto const temporary = "." + base + "." + std::to_string(::getpid()) + ".part";
    UniqueFd out(::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid())
        return fail(errno_text(errno));
    // The error arrives as finished text, so the unlink here cannot overwrite the errno it was
    // made from.
    auto const give_up = [&](std::string const& error) -> Result<fs::path> {
        ::unlinkat(folder.get(), temporary.c_str(), 0);
        return fail(error);
    };
    if (auto copied
        = platform::copy_file_contents(source.get(), out.get(), static_cast<std::uint64_t>(info.st_size));
        !copied)
        return give_up(error_text(copied.error()));
    if (::fsync(out.get()) != 0 || out.close() != 0)
        return give_up(errno_text(errno));
    // The first try has no suffix, the later ones run from "-2" to "-99". Only a taken name leads
    // to another try; other errors end the attempt.
    for (int n = 1; n < 100; ++n) {
        auto const name = base + (n > 1 ? "-" + std::to_string(n) : "");
        if (::linkat(folder.get(), temporary.c_str(), folder.get(), name.c_str(), 0) == 0) {
            ::unlinkat(folder.get(), temporary.c_str(), 0);
            return file.parent_path() / name;
        }
        if (errno != EEXIST)
            return give_up(errno_text(errno));
    }
    return give_up("too many copies of damaged files");
}

} // namespace pellora
