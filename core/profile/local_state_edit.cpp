/*
 * Parses Local State text, takes one profile folder out of the places that name it, and prints the
 * tree again. Each removal reports whether it found the folder, and when none did, no text is
 * returned. The ordered JSON type keeps the remaining members in the order they were read.
 */
#include "core/profile/local_state_edit.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace pellora {

namespace {

using ordered = nlohmann::ordered_json;

// Deeper than this the browser's own files never go; writing a deeper value back would recurse without
// bound.
constexpr int kMaxDepth = 512;

bool remove_from_list(ordered& object, char const* key, std::string_view folder)
{
    auto list = object.find(key);
    if (list == object.end() || !list->is_array())
        return false;
    auto const before = list->size();
    // Every occurrence goes, duplicates included, and the other items keep their order.
    list->erase(std::remove_if(list->begin(), list->end(),
                    [&](ordered const& item) {
                        return item.is_string() && item.get_ref<std::string const&>() == folder;
                    }),
        list->end());
    return list->size() != before;
}

bool remove_member(ordered& object, char const* key, std::string_view folder)
{
    auto inner = object.find(key);
    return inner != object.end() && inner->is_object() && inner->erase(std::string(folder)) > 0;
}

} // namespace

Result<std::optional<std::string>> local_state_without(std::string_view text, std::string_view folder)
{
    bool too_deep = false;
    // Returning false only drops the value at hand, it does not end the parse, so the flag stays
    // set once a depth of 513 is seen.
    auto const watch = [&](int depth, ordered::parse_event_t, ordered&) {
        too_deep = too_deep || depth > kMaxDepth;
        return !too_deep;
    };
    auto state = ordered::parse(text, watch, false);
    // Tested before the discarded state: values dropped for their depth could otherwise pass for
    // malformed text.
    if (too_deep)
        return fail("Local State is nested too deeply to be written back");
    if (state.is_discarded() || !state.is_object())
        return std::optional<std::string> {};

    bool changed = remove_member(state, "variations_google_groups", folder);
    auto profile = state.find("profile");
    if (profile != state.end() && profile->is_object()) {
        // The call stands left of `||` so that it runs even when `changed` is already true.
        changed = remove_member(*profile, "info_cache", folder) || changed;
        changed = remove_from_list(*profile, "profiles_order", folder) || changed;
        changed = remove_from_list(*profile, "last_active_profiles", folder) || changed;
        auto last = profile->find("last_used");
        if (last != profile->end() && last->is_string() && last->get_ref<std::string const&>() == folder) {
            changed = true;
            std::optional<std::string> next;
            auto const cache = profile->find("info_cache");
            auto const order = profile->find("profiles_order");
            if (order != profile->end() && order->is_array() && cache != profile->end()
                && cache->is_object()) {
                // Both members have already lost `folder`, so it cannot become its own successor.
                // With the order A, B, C, A removed and B not in the cache, C is chosen.
                for (auto const& item : *order) {
                    if (item.is_string() && cache->contains(item.get_ref<std::string const&>())) {
                        next = item.get<std::string>();
                        break;
                    }
                }
            }
            if (next)
                *last = *next;
            else
                profile->erase("last_used");
        }
    }
    if (!changed)
        return std::optional<std::string> {};
    try {
        // An indent of -1 prints everything on one line, and the strict handler throws on invalid
        // UTF-8 instead of replacing it.
        return std::optional<std::string>(state.dump(-1, ' ', false, ordered::error_handler_t::strict));
    } catch (nlohmann::json::exception const&) {
        return fail("Local State holds text that is not UTF-8");
    }
}

} // namespace pellora
