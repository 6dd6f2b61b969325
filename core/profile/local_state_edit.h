// core/profile/local_state_edit.h: a Chrome-style browser's "Local State" without one of its profiles, so
// that the browser neither lists the profile nor makes it again on its next start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace pellora {

// The text of "Local State" with every mention of the profile folder `folder` taken out, in the compact form
// the browser writes, every other member kept as it was (in its order): its entry in profile.info_cache and
// in variations_google_groups, its place in profile.profiles_order and profile.last_active_profiles, and
// profile.last_used when it names the folder (then the first profile left in profiles_order that the cache
// still lists, or, with none, the member is removed, and the browser starts on "Default").
// None when the text does not name the folder in any of these places, or is not a JSON object in UTF-8 (the
// browser itself starts afresh from such a file). Fails with the reason when the file is a JSON object that
// cannot be written back as it was read (nested deeper than 512 levels).
[[nodiscard]] Result<std::optional<std::string>> local_state_without(
    std::string_view text, std::string_view folder);

} // namespace pellora
