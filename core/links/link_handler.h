// core/links/link_handler.h: Pellora as the desktop's handler of web links, turned on and off by the user,
// with the handler it replaced put back when it is turned off.
#pragma once

#include <filesystem>

#include "core/result.h"
#include "platform/link_handler.h"

namespace pellora {

// All of these work on the given desktop only. True when it opens both http and https links with Pellora.
// Fails with the desktop tool's text.
[[nodiscard]] Result<bool> link_handler_enabled(platform::LinkDesktop const& desktop);

// Records which applications open http and https links now (in "link-handler.json" of `data_dir`, before
// anything changes), installs the entry that starts `executable` on a link and makes it the default for
// both. Turning it on again keeps the first record. A failure half way puts the old defaults back.
[[nodiscard]] Result<void> enable_link_handler(platform::LinkDesktop const& desktop,
    std::filesystem::path const& data_dir, std::filesystem::path const& executable);

// Gives both link types back to the applications recorded when it was turned on (or to the desktop's own
// default when none was recorded), removes the entry and the record.
[[nodiscard]] Result<void> disable_link_handler(
    platform::LinkDesktop const& desktop, std::filesystem::path const& data_dir);

} // namespace pellora
