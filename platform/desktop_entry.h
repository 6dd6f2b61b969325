// platform/desktop_entry.h: a program's path as the first word of a desktop entry's Exec key, written so
// that every reader of the key starts that program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellora::platform {

// True when the path can stand in an Exec key as it is: UTF-8 made only of letters, digits, non-ASCII
// characters and "/._-+,:@=". Such a word needs neither quoting nor escaping by the Desktop Entry rules,
// and the readers that take the key apart by white space alone (xdg-utils' generic rules, which neither
// unquote nor unescape, and GLib's check that the program exists, which does not undo "%%") read the same
// one word.
[[nodiscard]] bool is_plain_exec_word(std::string_view path);

// The path as the first word of an Exec key: a plain word as it is; any other path quoted by the Desktop
// Entry rules (inside double quotes, with '"', '`', '$' and '\' escaped by a backslash, then every
// backslash doubled again since the key's value is itself an escaped string, and '%' written "%%"). None
// for a path that no entry can hold: empty, not UTF-8, or with a control character (a line break would
// end the key and start another).
[[nodiscard]] std::optional<std::string> exec_word(std::string_view path);

// The Exec key's value that starts the program on one link: its word and " %u".
[[nodiscard]] std::optional<std::string> link_exec_line(std::string_view program);

} // namespace pellora::platform
