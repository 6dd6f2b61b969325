// shell/common/navigation_rules.h: which addresses the window may show and which go to the system.
#pragma once

#include <string_view>

namespace pellora {

inline constexpr std::string_view kAppScheme = "pellora";
inline constexpr std::string_view kAppOrigin = "pellora://app";

// True for the application's own pages (pellora://app/...), about:blank, and, in development builds
// only, the development server's pages.
[[nodiscard]] bool is_app_address(std::string_view address, bool development);

// True for a blob address the application's own page made ("blob:pellora://app/<uuid>"): the files
// the tools hand to the user as downloads.
[[nodiscard]] bool is_app_blob_address(std::string_view address, bool development);

// True for web, mail and telephone addresses (http:, https:, mailto:, tel:), which open in the system's
// default handler instead of the window.
[[nodiscard]] bool is_external_address(std::string_view address);

} // namespace pellora
