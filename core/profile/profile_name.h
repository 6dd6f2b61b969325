// core/profile/profile_name.h: checking and cleaning a profile name typed by the user.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace pellora {

// The name without Unicode white space at its ends, otherwise unchanged. The first rule that fails
// decides the error: empty, longer than 255 bytes, "..", "/" or "\", one of < > : " | ? *, NUL, a
// leading dot.
[[nodiscard]] Result<std::string> sanitize_profile_name(std::string_view name);

} // namespace pellora
