/*
 * Reads files whole and replaces them through a temporary file. Replacement runs in a fixed order:
 * create, write, set permissions, flush, close, rename, then flush the folder. Up to the rename
 * the target is untouched, so an error in those steps only has to discard the temporary file.
 */
#include "core/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// A write may take fewer bytes than asked; the view shrinks by what was taken and the loop goes on
// with the rest. On false, errno still holds the cause.
bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        auto const n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A name beside the target that no one else uses: ".<name>.<random>.tmp".
fs::path temporary_name(fs::path const& file)
{
    unsigned char random[6] = {};
    (void)getentropy(random, sizeof random);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2],
        random[3], random[4], random[5]);
    // Staying in the target's folder keeps both names on one file system, which rename needs.
    return file.parent_path() / ("." + file.filename().string() + "." + suffix + ".tmp");
}

} // namespace

Result<std::string> read_whole_file(fs::path const& file)
{
    platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return fail(errno_text(errno));
    std::string data;
    struct stat info { };
    // The size is only a hint to reserve memory; the loop below reads until end of file, so a file
    // that grows or reports size 0 is still read.
    if (::fstat(fd.get(), &info) == 0 && info.st_size > 0)
        data.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        auto const n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno_text(errno));
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

std::optional<std::string> read_text_file(fs::path const& file)
{
    auto data = read_whole_file(file);
    if (!data || !is_valid_utf8(*data))
        return std::nullopt;
    return std::move(*data);
}

Result<void> write_file_atomically(fs::path const& file, std::string_view bytes, FileAccess access)
{
    fs::path temporary;
    int raw = -1;
    // O_EXCL refuses an existing name with EEXIST, and only then is a new random name tried, up to
    // 8 times.
    for (int attempt = 0; attempt < 8 && raw < 0; ++attempt) {
        temporary = temporary_name(file);
        raw = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            break;
    }
    if (raw < 0)
        return fail(errno_text(errno));
    platform::UniqueFd fd(raw);
    // The error is passed by value, so close and unlink cannot overwrite the errno that gets
    // reported.
    auto give_up = [&](int error) -> Result<void> {
        if (fd.get() >= 0)
            fd.close();
        ::unlink(temporary.c_str());
        return fail(errno_text(error));
    };

    if (!write_all(fd.get(), bytes))
        return give_up(errno);
    // Set after writing, since a write can clear set-id bits, and before the rename, so the file
    // never appears under its final name with other permissions. fchmod ignores the file-creation
    // mask.
    if (access == FileAccess::OwnerOnly) {
        if (::fchmod(fd.get(), 0600) != 0)
            return give_up(errno);
    } else if (struct stat old {};
               ::stat(file.c_str(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        return give_up(errno);
    }
    // The content must reach the disk before the rename does, or a crash could leave the final
    // name on incomplete data.
    if (::fsync(fd.get()) != 0)
        return give_up(errno);
    // Some file systems report a failed write only on close, so this is checked while the old file
    // is still in place.
    if (fd.close() != 0)
        return give_up(errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return give_up(errno);

    // Make the rename itself durable; the new content is already complete, so a failure here changes
    // nothing for readers and is not reported.
    auto const folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    platform::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        (void)::fsync(dir.get());
    return {};
}

} // namespace pellora
