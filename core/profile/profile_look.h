// core/profile/profile_look.h: the members of a profile's record that make its look in the Profiles table.
#pragma once

#include <nlohmann/json.hpp>

#include "core/profile/profile_metadata.h"
#include "core/result.h"

namespace pellora {

// The look as the window sends it: an object of the record's look members only ("emoji", "color",
// "group", "tags", "notes", "isFavorite", "isPinned", "isHidden"), each of the record's own type or null;
// absent ones are unset. Fails with "the look has no member \"<key>\"" or the record's type error.
[[nodiscard]] Result<ProfileMetadata> read_profile_look(nlohmann::ordered_json const& value);

// The shape of a look: the look members of the record's shape, each may be absent or null.
[[nodiscard]] Shape profile_look_shape();

// Puts the look into the record and leaves every other member as it is. An empty text or list and a
// cleared mark become unset, so a profile whose look is cleared keeps nothing of it.
void apply_profile_look(ProfileMetadata& record, ProfileMetadata const& look);

} // namespace pellora
