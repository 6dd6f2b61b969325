// shell/common/download_name.h: the file name a download is saved under, made safe from what the page
// suggests.
#pragma once

#include <string>
#include <string_view>

namespace pellora {

// The last path component of `suggested`, without control characters or leading dots, at most 255
// bytes (cut on a UTF-8 character boundary); "download" when nothing is left.
[[nodiscard]] std::string download_file_name(std::string_view suggested);

} // namespace pellora
