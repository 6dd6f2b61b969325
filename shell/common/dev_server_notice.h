// shell/common/dev_server_notice.h: the page a development window shows while its development server
// does not answer.
#pragma once

#include <string>
#include <string_view>

namespace pellora {

// A page saying that the development server at `address` does not answer (`reason`, the web view's own
// text), that `cd ui && npm start` starts it, and that the window opens it as soon as it answers. The
// page holds no script; both texts are escaped.
[[nodiscard]] std::string dev_server_notice_html(std::string_view address, std::string_view reason);

} // namespace pellora
