/*
 * Trims the typed name and runs it through an ordered chain of refusals, so that what comes back
 * can stand as one component of a path.
 */
#include "core/profile/profile_name.h"

#include "core/text.h"

namespace pellora {

Result<std::string> sanitize_profile_name(std::string_view name)
{
    auto const trimmed = trim(name);
    if (trimmed.empty())
        return fail("Profile name cannot be empty");
    // The size is in bytes: 128 two-byte letters make 256 and are refused.
    if (trimmed.size() > 255)
        return fail("Profile name is too long (max 255 characters)");
    if (trimmed.find("..") != std::string_view::npos
        || trimmed.find_first_of("/\\") != std::string_view::npos)
        return fail("Profile name contains invalid characters (..  / \\)");
    if (trimmed.find_first_of("<>:\"|?*") != std::string_view::npos)
        return fail("Profile name contains invalid characters (< > : \" | ? *)");
    if (trimmed.find('\0') != std::string_view::npos)
        return fail("Profile name contains invalid characters");
    if (trimmed.front() == '.')
        return fail("Profile name cannot start with a dot");
    // The view points into the caller's text, so the result is copied.
    return std::string(trimmed);
}

} // namespace pellora
