// core/links/mimeapps_list.h: reading and changing single entries of a desktop's list of default
// applications (mimeapps.list: "[Group]" headers and "type=id;id;" lines) while every other byte stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

inline constexpr std::string_view kDefaultApplications = "Default Applications";
inline constexpr std::string_view kAddedAssociations = "Added Associations";

// The value of the first `key` line in a group named `group` (the text after the '=', blanks around the
// '=' left out); none when there is no such line. A group may appear more than once; all are read.
[[nodiscard]] std::optional<std::string> mimeapps_value(
    std::string_view text, std::string_view group, std::string_view key);

// The text with the `key` of `group` set to `value`: the first such line becomes "key=value" and later ones
// go (readers differ on which of two counts, and some take no blanks around the '='), a key that is missing
// is added after the group's last entry, a group that is missing is added at the end. Without a value every
// `key` line of every such group goes, and a group that held nothing else goes with it when
// `drop_empty_group`. Every other line stays byte for byte, its line end included; only a last line without a
// line end gets one when something is added after it.
[[nodiscard]] std::string with_mimeapps_value(std::string_view text, std::string_view group,
    std::string_view key, std::optional<std::string> const& value, bool drop_empty_group = false);

// Whether a group of that name is in the text.
[[nodiscard]] bool has_mimeapps_group(std::string_view text, std::string_view group);

// The ids of a value ("a.desktop;b.desktop;"), in order, without empty ones.
[[nodiscard]] std::vector<std::string> mimeapps_ids(std::string_view value);

// The ids as a value: each followed by ';'.
[[nodiscard]] std::string mimeapps_value_of(std::vector<std::string> const& ids);

} // namespace pellora
