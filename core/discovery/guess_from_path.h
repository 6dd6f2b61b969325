// core/discovery/guess_from_path.h: which browser a folder most likely belongs to, judged by its path.
#pragma once

#include <string_view>

#include "core/discovery/native_browser.h"

namespace pellora {

// The family that the path's (lower-cased) components and words point to, such as chrome for
// ".../Google/Chrome" or firefox for ".../.mozilla/firefox/x.default"; unknown when nothing does. Slashes
// and backslashes both separate components. Never fails.
[[nodiscard]] NativeBrowser guess_from_path(std::string_view path);

} // namespace pellora
