// core/files/user_file.h: changing a file the user may edit too, or keep elsewhere behind a link (the
// desktop's mimeapps.list, the link rules): through the link, keeping the file's mode, one writer at a time,
// and never over what someone else wrote meanwhile.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/whole_file.h"
#include "core/result.h"

namespace pellora {

// The file a write of `file` goes to: the last target when `file` is a symbolic link (a relative target
// taken from the link's folder; chains of up to 40 links), else `file` itself. The target need not exist.
// Fails with the system's text for a loop or a link that cannot be read.
[[nodiscard]] Result<std::filesystem::path> write_target(std::filesystem::path const& file);

// What a change makes of a file's content (none when the file does not exist): its new bytes, or none to
// leave the file as it is. A failure stops the edit with that text.
using FileChange
    = std::function<Result<std::optional<std::string>>(std::optional<std::string> const& current)>;

// Reads the file through any link at its name, asks `change` for the new content and writes it over the
// link's target atomically (write_file_atomically_if with `access`: the target's own permission bits are
// kept), all under an advisory lock on the target's folder, so Pellora's processes change it one after
// another. Just before the new content replaces the old, the file is read again: when someone who takes
// no lock (an editor, a desktop tool) changed it meanwhile, the change is made again on what they wrote,
// so nothing of theirs is lost; after 8 such rounds the edit gives up with "it keeps changing". The
// target's folder is created when missing. Answers whether the file was written. Fails with the system's
// text ("larger than <cap> MiB", "not a regular file" ...) or the change's own; the file is then as it
// was.
[[nodiscard]] Result<bool> edit_user_file(std::filesystem::path const& file, FileChange const& change,
    std::size_t cap = kSmallFileCap, FileAccess access = FileAccess::KeepOrDefault);

// Removes the file a write of `file` goes to (write_target) when it holds exactly `content`, under the same
// lock as edit_user_file, so a file that someone changed since is left alone. Answers whether it was
// removed; fails with the system's text.
[[nodiscard]] Result<bool> remove_user_file_if(std::filesystem::path const& file, std::string_view content);

// The file's content through any link at its name; none when it does not exist. Fails as above.
[[nodiscard]] Result<std::optional<std::string>> read_user_file(
    std::filesystem::path const& file, std::size_t cap = kSmallFileCap);

} // namespace pellora
