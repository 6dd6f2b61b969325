// core/desktop/desktop_entry_text.h: reading and changing the text of a desktop entry (a .desktop file) by
// its groups and keys, keeping every other line as it was written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellora {

// The text as the value of a string key: a leading space written "\s", line breaks, tabs and carriage
// returns "\n", "\t", "\r", a backslash "\\". Ill-formed UTF-8 becomes U+FFFD and other control characters
// are left out: an entry holds UTF-8 text of one line per key.
[[nodiscard]] std::string entry_string(std::string_view text);

// The value of `key` (exactly that key, no locale) in the group `[group]`, its escapes undone; none when the
// group or the key is not there. The first group of that name counts, as readers take it.
[[nodiscard]] std::optional<std::string> entry_value(
    std::string_view entry, std::string_view group, std::string_view key);

// The items of a list value ("a;b;"), empty ones left out.
[[nodiscard]] std::vector<std::string> entry_list(std::string_view value);

// One group to write: its name between the brackets and its lines "Key=value" (values already written for
// an entry).
struct EntryGroup {
    std::string name;
    std::vector<std::string> lines;
};

// The entry with `key` of the group `[group]` set to `value` (the line replaced where it is, else added at
// the group's end), or removed when `value` is none; further lines of the same key in the group go. An
// entry without that group is answered unchanged.
[[nodiscard]] std::string with_entry_value(std::string_view entry, std::string_view group,
    std::string_view key, std::optional<std::string_view> const& value);

// The entry without the groups whose names start with `prefix`, with `groups` added at its end. Lines are
// ended by "\n"; a last line without one gets one.
[[nodiscard]] std::string with_groups_replaced(
    std::string_view entry, std::string_view prefix, std::vector<EntryGroup> const& groups);

// The lines of the groups, each group after a blank line.
[[nodiscard]] std::string entry_groups_text(std::vector<EntryGroup> const& groups);

} // namespace pellora
