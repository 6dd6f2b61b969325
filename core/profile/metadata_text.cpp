#include "core/profile/metadata_text.h"

#include <optional>
#include <unordered_set>

#include "core/json_reader.h"

namespace pellora {

using json = nlohmann::ordered_json;

Result<ProfileMetadata> parse_metadata_text(std::string_view text)
{
    // The library keeps the last of two equal member names; a record that says one member twice is not
    // ours. Only the members of the record itself count: the top-level object's names.
    std::unordered_set<std::string> seen;
    auto const check = [&](std::size_t depth, std::string const& name) -> std::optional<std::string> {
        if (depth == 1 && is_profile_metadata_key(name) && !seen.insert(name).second)
            return "duplicate member \"" + name + "\"";
        return std::nullopt;
    };
    auto value = parse_json(text, check);
    if (!value)
        return fail(value.error());
    return read_profile_metadata(*value);
}

Result<std::string> metadata_pretty_text(ProfileMetadata const& metadata)
{
    // The library's pretty form is the file's form: two-blank indent, ": " after keys, "[]" for an empty
    // list, no final line feed; without ASCII escaping it writes "/" and non-ASCII characters as they are
    // and control characters as \b \f \n \r \t or \u00xx.
    try {
        return json(metadata).dump(2, ' ', false, json::error_handler_t::strict);
    } catch (json::exception const& error) {
        return fail(json_error_text(error));
    }
}

} // namespace pellora
