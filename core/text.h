// core/text.h: turning paths, bytes and times into the texts the core hands out.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace pellora {

// The first character of UTF-8 bytes (not empty). A well-formed sequence gives its code point and length;
// an ill-formed one gives `valid` false, its lead byte as `code` and as `length` the bytes of its maximal
// ill-formed prefix, which one U+FFFD stands for (at least 1; it never takes in the next character's lead).
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};
[[nodiscard]] Utf8Char decode_utf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
[[nodiscard]] bool is_valid_utf8(std::string_view bytes);

// The bytes as UTF-8 text, every ill-formed sequence replaced by U+FFFD.
[[nodiscard]] std::string lossy_utf8(std::string_view bytes);

// A text as an error message shows it: ill-formed UTF-8 replaced by U+FFFD and every character that could
// break the message's line or act on a terminal or a layout written as an escape instead: "\n", "\r" and
// "\t", "\xNN" for the other control characters below 0x20 and DEL, "\u{NN}" for the C1 controls, the
// line and paragraph separators and the bidirectional controls. Everything else, backslashes included, is
// left as it is, so an escaped text passes through unchanged.
[[nodiscard]] std::string shown_text(std::string_view text);

// A path as text, every ill-formed UTF-8 sequence replaced by U+FFFD.
[[nodiscard]] std::string path_text(std::filesystem::path const& path);

// The system's own wording for an error number or code ("No such file or directory").
[[nodiscard]] std::string errno_text(int error);
[[nodiscard]] std::string error_text(std::error_code const& error);

// RFC 3339 in UTC with the offset written +00:00 and as many sub-second digits as needed (none, 3, 6 or 9).
[[nodiscard]] std::string rfc3339_utc(std::chrono::system_clock::time_point time);
[[nodiscard]] std::string rfc3339_now();

// The text without Unicode white space at either end (the text is taken as UTF-8).
[[nodiscard]] std::string_view trim(std::string_view text);

// The pieces of the text between runs of Unicode white space; no piece is empty.
[[nodiscard]] std::vector<std::string_view> split_whitespace(std::string_view text);

} // namespace pellora
