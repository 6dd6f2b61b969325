/*
 * Lays out a Chrome-style data folder in a test's home, and turns lists of detected profiles into
 * forms that are easy to compare.
 */
#include "tests/core/discovery/fake_browser_home.h"

#include <algorithm>

namespace pellora::test {

// Needs a file system that tells case apart, or "profile 1" and "Profile 1" would be one folder.
void make_chrome_data_dir(TempDir const& home, std::string const& relative)
{
    auto const root = relative + "/";
    // An empty object gives no profile names; tests of naming write their own text over it.
    home.write(root + "Local State", "{}");
    home.write(root + "Default/Preferences", "{}");
    home.write(root + "Profile 1/Web Data");
    home.write(root + "Profile 2/History");
    home.write(root + "System Profile/Preferences", "{}");
    home.write(root + "Guest Profile/Preferences", "{}");
    home.write(root + "Profile/Preferences", "{}");
    home.write(root + "profile 1/Preferences", "{}");
    home.write(root + "Profile 9", "not a folder");
}

std::vector<std::string> names_of(std::vector<DetectedProfile> const& profiles)
{
    std::vector<std::string> names;
    for (auto const& profile : profiles)
        names.push_back(profile.name);
    return names;
}

std::vector<DetectedProfile> sorted_by_path(std::vector<DetectedProfile> profiles)
{
    // Compares as text, so "Profile 10" comes before "Profile 2".
    std::sort(profiles.begin(), profiles.end(), [](auto const& a, auto const& b) { return a.path < b.path; });
    return profiles;
}

} // namespace pellora::test
