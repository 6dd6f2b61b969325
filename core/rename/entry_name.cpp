#include "core/rename/entry_name.h"

#include "core/text.h"

namespace pellora {

std::optional<std::string> entry_name_problem(std::string_view name, std::size_t longest)
{
    if (name.empty())
        return "The name is empty";
    if (name == "." || name == "..")
        return "The name cannot be . or ..";
    if (name.find('/') != std::string_view::npos)
        return "The name contains /";
    if (name.find('\0') != std::string_view::npos)
        return "The name contains a NUL character";
    if (!is_valid_utf8(name))
        return "The name is not valid UTF-8";
    if (name.size() > longest)
        return "The name is longer than " + std::to_string(longest) + " bytes";
    return std::nullopt;
}

} // namespace pellora
