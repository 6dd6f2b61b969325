/*
 * Resolves what the user typed to a single profile by trying rules from strictest to loosest. The
 * first rule that fits anything decides: one match is returned, several are an error listing their
 * ids, and looser rules are then not tried.
 */
#include "core/managed/choose_profile.h"

#include <algorithm>
#include <functional>

namespace pellora {

namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string const& a, std::string const& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return ascii_lower(x) == ascii_lower(y);
    });
}

std::vector<ProfileTarget> matching(
    std::vector<ProfileTarget> const& targets, std::function<bool(ProfileTarget const&)> const& fits)
{
    std::vector<ProfileTarget> found;
    std::copy_if(targets.begin(), targets.end(), std::back_inserter(found), fits);
    return found;
}

} // namespace

Result<ProfileTarget> choose_profile(std::string const& wanted, std::vector<ProfileTarget> const& targets)
{
    // Refused up front, because an empty text would otherwise match a profile whose name is empty.
    if (wanted.empty())
        return fail("No profile is named or has the id \"\"");
    std::vector<std::function<bool(ProfileTarget const&)>> const rules = {
        [&](ProfileTarget const& t) { return t.id == wanted || t.path == wanted; },
        [&](ProfileTarget const& t) { return t.name == wanted; },
        [&](ProfileTarget const& t) { return same_ignoring_case(t.name, wanted); },
    };
    // With profiles named "Work" and "work", "work" finds the second by exact name, while "WORK"
    // reaches the last rule, fits both and fails with their ids.
    for (auto const& rule : rules) {
        auto found = matching(targets, rule);
        if (found.size() == 1)
            return found.front();
        if (found.size() > 1) {
            std::string ids;
            for (auto const& target : found)
                ids += (ids.empty() ? "" : ", ") + target.id;
            return fail("Several profiles are named \"" + wanted + "\"; use one of their ids: " + ids);
        }
    }
    return fail("No profile is named or has the id \"" + wanted + "\"");
}

} // namespace pellora
