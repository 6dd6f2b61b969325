// core/rename/entry_name.h: what may stand as the name of one entry of a folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// Why `name` cannot name an entry of a folder whose file system takes names of at most `longest` bytes,
// first rule first; none when it can: "The name is empty", "The name cannot be . or ..", "The name
// contains /", "The name contains a NUL character", "The name is not valid UTF-8", "The name is longer
// than <longest> bytes". A name is never a path: it never reaches outside the folder.
[[nodiscard]] std::optional<std::string> entry_name_problem(std::string_view name, std::size_t longest);

} // namespace pellora
