// core/discovery/unicode_lower.h: lower-casing text the way Unicode's full case mapping does.
#pragma once

#include <string>
#include <string_view>

namespace pellora {

// The UTF-8 text lower-cased by Unicode's full lower-case mapping: every one-to-one mapping of the
// Unicode character database (Latin, Greek, Cyrillic, Armenian, Georgian, Cherokee, Deseret and the rest),
// U+0130 (capital I with dot) becoming "i" followed by U+0307, and a capital sigma at the end of a word
// becoming the final form ς. Bytes that are not well-formed UTF-8 are kept as they are.
[[nodiscard]] std::string to_lower_unicode(std::string_view text);

} // namespace pellora
