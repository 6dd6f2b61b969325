// tests/core/discovery/fake_browser_home.h: browsers' data folders laid out inside a test's home folder.
#pragma once

#include <string>
#include <vector>

#include "core/discovery/detected_profile.h"
#include "tests/support/temp_dir.h"

namespace pellora::test {

// A Chrome-style data folder at `relative` holding Default (with "Preferences"), Profile 1 (with only
// "Web Data"), Profile 2 (with neither), System Profile and Guest Profile (with "Preferences"), and the
// look-alikes "Profile" and "profile 1" (with "Preferences") and a file "Profile 9". Only Default and
// Profile 1 are profiles.
void make_chrome_data_dir(TempDir const& home, std::string const& relative);

// The names of the profiles, in order.
[[nodiscard]] std::vector<std::string> names_of(std::vector<DetectedProfile> const& profiles);

// The profiles sorted by path, for folders whose listing order the file system decides.
[[nodiscard]] std::vector<DetectedProfile> sorted_by_path(std::vector<DetectedProfile> profiles);

} // namespace pellora::test
