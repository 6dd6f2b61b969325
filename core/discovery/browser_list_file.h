// core/discovery/browser_list_file.h: replacing a browser's own list of its profiles (Local State,
// profiles.ini, installs.ini) so that the browser never finds it half written, with the original kept.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace pellora {

// The backup of a browser's file, beside it: "<file>.pellora-backup".
[[nodiscard]] std::filesystem::path backup_path(std::filesystem::path const& file);

// Writes `original` (the file's bytes as they were read) to the backup, then `bytes` to the file, both
// atomically (temporary file, flushed, renamed); the file keeps its permission bits, the backup is the
// owner's alone. A file reached through
// a link is written where the link leads. Fails with "<file>: <system text>", the file unchanged.
[[nodiscard]] Result<void> replace_browser_file(
    std::filesystem::path const& file, std::string_view original, std::string_view bytes);

} // namespace pellora
