// shell/linux/scheme_handler.h: serves the embedded interface under pellora://app/ with its content policy.
#pragma once

#include <webkit2/webkit2.h>

#include "shell/common/asset_store.h"
#include "shell/common/content_policy.h"

namespace pellora::gtk {

// What the application's scheme serves: the embedded files, under one content policy.
struct ServedPages {
    AssetStore const& assets;
    ContentPolicy policy;
};

// Registers the application's scheme on the context; every answer carries the content policy and the
// file's type in its headers. The pages must outlive the context.
void register_app_scheme(WebKitWebContext* context, ServedPages const& pages);

} // namespace pellora::gtk
