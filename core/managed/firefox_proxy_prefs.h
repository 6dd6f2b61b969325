// core/managed/firefox_proxy_prefs.h: giving a Firefox-family profile its proxy through the profile's
// user.js, in a block of lines that is ours alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/managed/proxy_setting.h"
#include "core/result.h"

namespace pellora {

inline constexpr char kProxyBlockBegin[] = "// Pellora proxy settings: begin (rewritten on every start)";
inline constexpr char kProxyBlockEnd[] = "// Pellora proxy settings: end";

// The user.js text with our block replaced by the proxy's preferences, added at the end when there was
// none, or removed when `proxy` is none. Every other line stays as it was, in its place. A begin line
// without its end takes only our own preference lines after it with it.
[[nodiscard]] std::string with_proxy_block(
    std::string_view user_js, std::optional<ProxySetting> const& proxy);

// Whether the text holds our block.
[[nodiscard]] bool has_proxy_block(std::string_view user_js);

// The prefs.js text without the proxy preferences our block sets. The browser copies what user.js set
// into prefs.js, so a proxy whose block was removed would otherwise stay in force.
[[nodiscard]] std::string without_proxy_prefs(std::string_view prefs_js);

// Brings the profile folder's user.js in line with the proxy (written atomically, and only when it
// changes); when a block is removed, also takes its preferences out of prefs.js. Only regular files are
// read or replaced: a link or anything else in place of user.js is refused when there is a proxy to set,
// and left alone when there is none. Fails with "Failed to set the proxy in user.js: <error>" or "Failed
// to clear the proxy from prefs.js: <error>".
[[nodiscard]] Result<void> apply_firefox_proxy(
    std::filesystem::path const& profile, std::optional<ProxySetting> const& proxy);

} // namespace pellora
