// shell/linux/scheme_handler.h: serves the embedded interface under pellora://app/ with its content policy.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/common/asset_store.h"

namespace pellora::gtk {

// Registers the application's scheme on the context; every answer carries the content policy and the
// file's type in its headers. The store must outlive the context.
void register_app_scheme(WebKitWebContext* context, AssetStore const& store);

} // namespace pellora::gtk
