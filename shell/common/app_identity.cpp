/*
 * Hands out the version text the build defines as PELLORA_VERSION.
 */
#include "shell/common/app_identity.h"

namespace pellora::identity {

std::string_view version() { return PELLORA_VERSION; }

} // namespace pellora::identity
