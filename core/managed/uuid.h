// core/managed/uuid.h: random identifiers for new library profiles.
#pragma once

#include <string>

#include "core/result.h"

namespace pellora {

// A random version-4 UUID from the system's cryptographic random source, 36 characters, lower-case,
// hyphenated ("1b4e28ba-2fa1-41d2-883f-0016d3cca427"). Fails with the system's error text only when the
// system has no such source.
[[nodiscard]] Result<std::string> new_uuid_v4();

} // namespace pellora
