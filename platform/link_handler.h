// platform/link_handler.h: which application the desktop opens web links with, and Pellora as that
// application.
#pragma once

#include <filesystem>
#include <string>

#include "core/result.h"

namespace pellora::platform {

// The id under which the desktop knows Pellora's link entry.
[[nodiscard]] std::string own_link_handler_id();

// The application that opens links of `scheme` ("http", "https") now: its id, or empty when the desktop
// names none. Fails with the text of the tool that was asked.
[[nodiscard]] Result<std::string> default_link_handler(std::string const& scheme);

// Makes `handler` the default for links of `scheme`. An empty handler takes Pellora's own entry away from
// the user's choices again, so the desktop's wider default applies.
[[nodiscard]] Result<void> set_default_link_handler(std::string const& scheme, std::string const& handler);

// Writes (or replaces) the entry through which the desktop starts `executable` with a clicked link as its
// one argument, and removes it again.
[[nodiscard]] Result<void> install_link_entry(std::filesystem::path const& executable);
[[nodiscard]] Result<void> remove_link_entry();

// The program file of this process.
[[nodiscard]] Result<std::filesystem::path> own_executable();

} // namespace pellora::platform
