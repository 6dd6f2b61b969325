/*
 * Turns the profile section of a browser's Local State file into plain values and picks from them
 * the profiles that open by default. Members are checked one by one, so a wrong type costs only
 * that member. A JSON object without a usable profile section gives an empty record, not none;
 * `profiles_opened_by_default` answers both alike.
 */
#include "core/profile/local_state.h"

#include <nlohmann/json.hpp>

#include "core/files/whole_file.h"

namespace pellora {

namespace {

// Local State keeps what matters four levels down; deeper values are dropped while parsing.
constexpr int kMaxDepth = 8;

// The pointer leads into `object`, so it is good only while that parsed value lives unchanged.
std::string const* string_at(nlohmann::json const& object, char const* key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? &it->get_ref<std::string const&>() : nullptr;
}

} // namespace

std::optional<LocalStateProfiles> read_local_state(std::filesystem::path const& data_folder)
{
    auto text = read_text_file(data_folder / "Local State");
    if (!text)
        return std::nullopt;
    auto const keep
        = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= kMaxDepth; };
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception.
    auto const state = nlohmann::json::parse(*text, keep, false);
    if (state.is_discarded() || !state.is_object())
        return std::nullopt;
    LocalStateProfiles profiles;
    auto const profile = state.find("profile");
    if (profile == state.end() || !profile->is_object())
        return profiles;
    if (auto cache = profile->find("info_cache"); cache != profile->end() && cache->is_object()) {
        for (auto const& [folder, entry] : cache->items()) {
            if (!entry.is_object())
                continue;
            auto const* name = string_at(entry, "name");
            // An entry without a string name is kept with an empty one, so its folder still counts
            // as listed.
            profiles.names.emplace(folder, name ? *name : std::string());
        }
    }
    if (auto active = profile->find("last_active_profiles"); active != profile->end() && active->is_array()) {
        for (auto const& folder : *active) {
            if (folder.is_string())
                profiles.last_active.push_back(folder.get<std::string>());
        }
    }
    if (auto const* last = string_at(*profile, "last_used"))
        profiles.last_used = *last;
    return profiles;
}

std::vector<std::string> profiles_opened_by_default(std::optional<LocalStateProfiles> const& state)
{
    if (state && !state->last_active.empty())
        return state->last_active;
    if (state && state->last_used && !state->last_used->empty())
        return { *state->last_used };
    return { "Default" };
}

} // namespace pellora
