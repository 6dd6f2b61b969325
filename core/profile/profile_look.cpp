#include "core/profile/profile_look.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pellora {

namespace {

constexpr std::array<std::string_view, 8> kLookKeys
    = { "emoji", "color", "group", "tags", "notes", "isFavorite", "isPinned", "isHidden" };

template <class T> std::optional<T> unless_empty(std::optional<T> const& value)
{
    return value && !value->empty() ? value : std::nullopt;
}

std::optional<bool> unless_cleared(std::optional<bool> const& mark)
{
    return mark.value_or(false) ? std::optional<bool>(true) : std::nullopt;
}

} // namespace

Result<ProfileMetadata> read_profile_look(nlohmann::ordered_json const& value)
{
    if (value.is_object()) {
        for (auto const& [key, member] : value.items()) {
            if (std::find(kLookKeys.begin(), kLookKeys.end(), key) == kLookKeys.end())
                return fail("the look has no member \"" + key + "\"");
        }
    }
    return read_profile_metadata(value);
}

Shape profile_look_shape()
{
    auto shape = shape_of<ProfileMetadata>();
    shape.name = "ProfileLook";
    std::erase_if(shape.members, [](ShapeMember const& member) {
        return std::find(kLookKeys.begin(), kLookKeys.end(), member.key) == kLookKeys.end();
    });
    return shape;
}

void apply_profile_look(ProfileMetadata& record, ProfileMetadata const& look)
{
    record.emoji = unless_empty(look.emoji);
    record.color = unless_empty(look.color);
    record.group = unless_empty(look.group);
    record.tags = unless_empty(look.tags);
    record.notes = unless_empty(look.notes);
    record.is_favorite = unless_cleared(look.is_favorite);
    record.is_pinned = unless_cleared(look.is_pinned);
    record.is_hidden = unless_cleared(look.is_hidden);
}

} // namespace pellora
