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

// Whether the line sets one of the preferences our block sets: user_pref("network.proxy.<name>", ...),
// blanks before it allowed.
[[nodiscard]] bool is_proxy_pref(std::string_view line);

// Brings the profile folder's user.js in line with the proxy (written atomically, and only when it
// changes). The block sets every proxy preference, so a change of kind or host leaves nothing of the
// old proxy in force. When an earlier block of ours is changed or removed, the preferences it set are
// first taken out of prefs.js (where the browser copies them), streamed so that a prefs.js of any size
// works; only then is user.js written. Either failing fails the whole, so that a start can be refused
// rather than run on a proxy the user replaced or cleared. Only regular files are read or replaced: a
// link or anything else in place of user.js is refused when there is a proxy to set, and left alone
// when there is none. Fails with "Failed to set the proxy in user.js: <error>", "Failed to clear the
// proxy from user.js: <error>" or "Failed to clear the proxy from prefs.js: <error>".
[[nodiscard]] Result<void> apply_firefox_proxy(
    std::filesystem::path const& profile, std::optional<ProxySetting> const& proxy);

} // namespace pellora
