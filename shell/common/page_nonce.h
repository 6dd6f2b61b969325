// shell/common/page_nonce.h: marking a served page's own inline blocks with the nonce of its policy.
#pragma once

#include <string>
#include <string_view>

namespace pellora {

// The page with nonce="<nonce>" on every <script> and <style> opening tag, and ngCspNonce="<nonce>" on
// <app-root>, from where the interface hands it to the styles it adds while it runs.
[[nodiscard]] std::string add_nonce_to_page(std::string_view html, std::string_view nonce);

} // namespace pellora
