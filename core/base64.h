// core/base64.h: the standard Base64 form (RFC 4648, with padding) in which the page hands over bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// The bytes the text stands for; none unless it is exactly the standard form: the letters A-Z, a-z, 0-9,
// "+" and "/", in groups of four, the last one padded with "=" (no white space, no other characters).
[[nodiscard]] std::optional<std::string> decode_base64(std::string_view text);

// The bytes in that form.
[[nodiscard]] std::string encode_base64(std::string_view bytes);

} // namespace pellora
