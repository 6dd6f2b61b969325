/*
 * Reads files whole and replaces them whole. A read checks the file type before and after opening
 * and counts the bytes itself instead of relying on the reported size. The write functions meet in
 * write_file_atomically_checked, which fills a locked temporary beside the target, sets its mode,
 * flushes it, optionally asks the caller once more and then renames it. The lock and the form of
 * the temporary's name are shared with sweep_stale_temporaries, which uses them to tell an
 * abandoned temporary from one still being written, so writer and sweep must change together.
 */
#include "core/files/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/files/file_lock.h"
#include "core/files/folder_walk.h"
#include "core/text.h"
#include "platform/io.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

bool write_all(int fd, std::string_view bytes)
{
    return platform::write_all(fd, bytes.data(), bytes.size()).has_value();
}

constexpr std::size_t kRandomDigits = 12;

// A name beside the target that no one else uses: ".<name>.<12 hexadecimal digits>.tmp".
fs::path temporary_name(fs::path const& file)
{
    unsigned char random[kRandomDigits / 2] = {};
    (void)getentropy(random, sizeof random);
    char suffix[kRandomDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2],
        random[3], random[4], random[5]);
    // The temporary stays in the target's folder because a rename cannot cross file systems.
    // is_temporary_of must accept exactly this form.
    return file.parent_path() / ("." + file.filename().string() + "." + suffix + ".tmp");
}

// Whether `entry` is a name temporary_name gives for the file named `file`.
bool is_temporary_of(std::string_view entry, std::string_view file)
{
    if (!entry.starts_with(".") || !entry.ends_with(".tmp"))
        return false;
    entry.remove_prefix(1);
    entry.remove_suffix(4);
    // For the file a.ini, .a.ini.0123456789ab.tmp has by now been cut to a.ini.0123456789ab: 18
    // characters, which is 5 for the name, 1 for the dot and 12 digits.
    if (!entry.starts_with(file) || entry.size() != file.size() + 1 + kRandomDigits
        || entry[file.size()] != '.')
        return false;
    for (char c : entry.substr(file.size() + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

tl::unexpected<std::string> larger_than(std::uint64_t cap)
{
    // The shift divides by 1048576 and rounds down, so a cap of 1572864 bytes is reported as 1
    // MiB.
    return fail("larger than " + std::to_string(cap >> 20) + " MiB");
}

Result<bool> write_file_atomically_checked(fs::path const& file,
    std::function<Result<void>(FileSink&)> const& content, FileAccess access,
    std::function<bool()> const& still_wanted);

} // namespace

Result<OpenedFile> open_regular_file(fs::path const& file, Links links, std::uint64_t cap)
{
    int const nofollow = links == Links::Refuse ? AT_SYMLINK_NOFOLLOW : 0;
    // Looked at before it is opened: opening a device or a FIFO can wait or act on its own.
    struct stat before { };
    if (::fstatat(AT_FDCWD, file.c_str(), &before, nofollow) != 0)
        return fail(errno_text(errno));
    if (!S_ISREG(before.st_mode))
        return fail("not a regular file");
    if (static_cast<std::uint64_t>(before.st_size) > cap)
        return larger_than(cap);

    // O_NONBLOCK keeps the open from waiting for a writer if a FIFO has taken the name since the
    // look, and O_NOCTTY keeps a terminal from becoming the controlling one. With Links::Refuse,
    // O_NOFOLLOW makes the open itself fail on a link put there meanwhile.
    int const flags
        = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    platform::UniqueFd fd(::open(file.c_str(), flags));
    if (!fd.valid())
        return fail(errno_text(errno));
    // The name may have been swapped for something else between the look and the open.
    struct stat opened { };
    if (::fstat(fd.get(), &opened) != 0)
        return fail(errno_text(errno));
    if (!S_ISREG(opened.st_mode))
        return fail("not a regular file");
    return OpenedFile { std::move(fd), static_cast<std::uint64_t>(opened.st_size) };
}

Result<std::string> read_small_file(fs::path const& file, Links links, std::size_t cap)
{
    auto opened = open_regular_file(file, links, cap);
    if (!opened)
        return fail(opened.error());
    auto const& fd = opened->fd;

    std::string data;
    // The extra byte leaves room for the read that finds the end: a 10-byte file gets 11 bytes, so
    // the second read returns 0 without growing the buffer. The size is only a first guess, since
    // the file may grow or shrink while it is read.
    data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(opened->size, cap)) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > cap)
                return larger_than(cap);
            // The buffer stops at one byte past the cap, enough to prove that a file is too large.
            // With a cap of 1048576, a full buffer of that size grows to 1048577, not to double.
            data.resize(std::min(data.size() * 2, cap + 1));
        }
        auto const n = platform::read_some(fd.get(), data.data() + used, data.size() - used);
        if (!n)
            return fail(error_text(n.error()));
        // End of file can come with exactly cap + 1 bytes read, before the full-buffer check runs
        // again, which is why the size is tested once more after the loop.
        if (*n == 0)
            break;
        used += *n;
    }
    if (used > cap)
        return larger_than(cap);
    data.resize(used);
    return data;
}

std::optional<std::string> read_text_file(fs::path const& file, Links links, std::size_t cap)
{
    auto data = read_small_file(file, links, cap);
    if (!data || !is_valid_utf8(*data))
        return std::nullopt;
    return std::move(*data);
}

Result<void> FileSink::write(std::string_view bytes)
{
    if (!write_all(m_fd, bytes))
        return fail(errno_text(errno));
    return {};
}

Result<void> write_file_atomically(fs::path const& file, std::string_view bytes, FileAccess access)
{
    return write_file_atomically(
        file, [bytes](FileSink& sink) { return sink.write(bytes); }, access);
}

Result<void> write_file_atomically(
    fs::path const& file, std::function<Result<void>(FileSink&)> const& content, FileAccess access)
{
    // With no still_wanted function the check before the rename is skipped, so success is always
    // true here and the flag can be dropped.
    auto written = write_file_atomically_checked(file, content, access, {});
    if (!written)
        return fail(written.error());
    return {};
}

Result<bool> write_file_atomically_if(fs::path const& file, std::string_view bytes,
    std::function<bool()> const& still_wanted, FileAccess access)
{
    return write_file_atomically_checked(
        file, [bytes](FileSink& sink) { return sink.write(bytes); }, access, still_wanted);
}

namespace {

Result<bool> write_file_atomically_checked(fs::path const& file,
    std::function<Result<void>(FileSink&)> const& content, FileAccess access,
    std::function<bool()> const& still_wanted)
{
    fs::path temporary;
    platform::UniqueFd fd;
    for (int attempt = 0; attempt < 8 && !fd.valid(); ++attempt) {
        temporary = temporary_name(file);
        // O_EXCL refuses a name that exists, even as a link, so another writer's temporary is not
        // opened; the loop then draws a new name.
        fd = platform::UniqueFd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid()) {
            if (errno != EEXIST)
                break;
            continue;
        }
        // Locked while it is written, so that a start-up sweep in another process tells it from the
        // leftover of a process that ended; one that swept it before the lock was taken means a new name.
        (void)::flock(fd.get(), LOCK_EX);
        struct stat held {
        }, named {};
        // The open file and the name must still be the same inode on the same device. If a sweep
        // removed the name before the lock was held, writing on would fill a file that no name
        // leads to.
        if (::fstat(fd.get(), &held) != 0 || ::lstat(temporary.c_str(), &named) != 0
            || held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
            // Closing makes the descriptor invalid, which sends the loop round again. EEXIST is
            // set so that a failure on the eighth attempt still has an error to report.
            fd.close();
            errno = EEXIST;
        }
    }
    if (!fd.valid())
        return fail(errno_text(errno));
    // Callers pass the error in before this runs, because the unlink and close may overwrite
    // errno.
    auto give_up_with = [&](std::string text) -> Result<bool> {
        ::unlink(temporary.c_str());
        fd.close();
        return fail(std::move(text));
    };
    auto give_up = [&](int error) { return give_up_with(errno_text(error)); };

    FileSink sink(fd.get());
    if (auto written = content(sink); !written)
        return give_up_with(written.error());
    struct stat old { };
    // stat follows links, so the mode comes from the file a link leads to. OwnerOnly skips the
    // look and always ends in the 0600 branch.
    bool const exists = access != FileAccess::OwnerOnly && ::stat(file.c_str(), &old) == 0;
    if (exists) {
        // The mask keeps the set-user-ID, set-group-ID and sticky bits along with the nine
        // permission bits. fchmod is not subject to the file-creation mask, so an old mode of 0664
        // stays 0664 even under a mask of 022.
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0)
            return give_up(errno);
    } else if (access != FileAccess::KeepOrDefault) {
        if (::fchmod(fd.get(), 0600) != 0)
            return give_up(errno);
    }
    // The flush has to come before the rename: otherwise a crash could leave the new name on disk
    // with its content missing or cut short.
    if (::fsync(fd.get()) != 0)
        return give_up(errno);
    // Asked after the slow work of writing and flushing, which keeps the gap between this answer
    // and the rename short.
    if (still_wanted && !still_wanted()) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Renamed while still open and locked; the content is on disk already, so closing cannot lose any.
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return give_up(errno);
    fd.close();

    // Make the rename itself durable; the new content is already complete, so a failure here changes
    // nothing for readers and is not reported.
    auto const folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
    return true;
}

} // namespace

void sweep_stale_temporaries(fs::path const& folder, std::initializer_list<std::string_view> files)
{
    // The folder is opened once and the names are looked up through this handle, so listing,
    // checks and removal concern the same folder even if its path is renamed meanwhile.
    platform::UniqueFd at(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!at.valid())
        return;
    auto entries = list_folder(at.get());
    if (!entries)
        return;
    std::vector<std::string> stale;
    for (auto const& entry : *entries) {
        for (auto file : files) {
            if (entry.type == S_IFREG && is_temporary_of(entry.name, file))
                stale.push_back(entry.name);
        }
    }
    for (auto const& name : stale) {
        // Opened afresh in each pass and held to its end, so the lock covers the removal. A writer
        // that has just created this file and waits for the lock gets it afterwards, finds the
        // name gone and picks another.
        platform::UniqueFd fd(
            ::openat(at.get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat held {
        }, named {};
        // Only a regular file whose writer is gone (no one holds its lock), still under that name.
        if (!try_lock(fd.get()) || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)
            || ::fstatat(at.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0
            || held.st_ino != named.st_ino || held.st_dev != named.st_dev)
            continue;
        (void)::unlinkat(at.get(), name.c_str(), 0);
    }
}

} // namespace pellora
