// core/files/whole_file.h: opening a file someone else may have put there without waiting on it, reading a
// small file whole, and replacing a file whole without ever leaving it half written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"
#include "platform/unique_fd.h"

namespace pellora {

// The largest file read_small_file reads: the files it serves hold a few kilobytes at most.
inline constexpr std::size_t kSmallFileCap = std::size_t { 1 } << 20;

// Whether a link at the file's own name is followed or refused.
enum class Links { Follow, Refuse };

// A regular file opened for reading, and its size when it was opened.
struct OpenedFile {
    platform::UniqueFd fd;
    std::uint64_t size = 0;
};

// Opens `file` for reading when it is a regular file, without waiting on it: it is looked at before it is
// opened (opening a FIFO or a device can wait or act on its own) and again once it is open (the name may
// have been swapped for something else between). A file of more than `cap` bytes is refused before it is
// opened. Fails with the system's error text, "not a regular file" or "larger than <cap> MiB".
[[nodiscard]] Result<OpenedFile> open_regular_file(
    std::filesystem::path const& file, Links links, std::uint64_t cap = UINT64_MAX);

// The bytes of a small file that someone else may have put there (a profile's own files, the sources
// file, a browser's profiles.ini). Only a regular file is read: a FIFO, device, socket or folder is
// refused before it is opened, the file is opened without waiting, and more than kSmallFileCap bytes are
// never read (or more than `cap`, for a file that may be larger). Fails with the system's error text, "not
// a regular file" or "larger than <cap> MiB".
[[nodiscard]] Result<std::string> read_small_file(
    std::filesystem::path const& file, Links links = Links::Follow, std::size_t cap = kSmallFileCap);

// The same as UTF-8 text, for optional files whose absence has a fallback; none when it cannot be read
// by the rules above or is not well-formed UTF-8.
[[nodiscard]] std::optional<std::string> read_text_file(
    std::filesystem::path const& file, Links links = Links::Follow, std::size_t cap = kSmallFileCap);

// Writes the bytes to a new file beside `file`, flushes it to disk and renames it over `file`, so a
// reader sees either the old content or the new one, also after a crash or a full disk. A failure
// removes the new file, leaves the old one as it was and answers the system's error text.
// With KeepOrDefault an existing file's permission bits are kept and a new file gets 0666 less the
// file-creation mask; with OwnerOnly the file is readable and writable by its owner alone (0600); with
// KeepOrOwnerOnly an existing file's bits are kept and a new file gets 0600.
enum class FileAccess { KeepOrDefault, OwnerOnly, KeepOrOwnerOnly };
[[nodiscard]] Result<void> write_file_atomically(
    std::filesystem::path const& file, std::string_view bytes, FileAccess access = FileAccess::KeepOrDefault);

// Where the content of a file written piece by piece goes.
class FileSink {
public:
    explicit FileSink(int fd)
        : m_fd(fd)
    {
    }
    // Fails with the system's error text.
    [[nodiscard]] Result<void> write(std::string_view bytes);

private:
    int m_fd;
};

// The same for content too large to hold at once: `content` writes it to the sink. A failure of
// `content` is handled like a failed write and answered with its text.
[[nodiscard]] Result<void> write_file_atomically(std::filesystem::path const& file,
    std::function<Result<void>(FileSink&)> const& content, FileAccess access = FileAccess::KeepOrDefault);

// The same, asking `still_wanted` once the new file is complete and on disk, just before it is renamed over
// `file` (a last look whether someone else changed the file meanwhile): when it answers false, the new file
// is removed, `file` is left as it is and the answer is false; otherwise it is true.
[[nodiscard]] Result<bool> write_file_atomically_if(std::filesystem::path const& file, std::string_view bytes,
    std::function<bool()> const& still_wanted, FileAccess access = FileAccess::KeepOrDefault);

// Removes the temporaries that write_file_atomically left beside the named files of the folder when its
// process ended half way (kill -9, power loss). Only names of exactly that form are touched, only regular
// files, and only those no running writer holds.
void sweep_stale_temporaries(
    std::filesystem::path const& folder, std::initializer_list<std::string_view> files);

} // namespace pellora
