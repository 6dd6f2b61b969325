// The browsers' own folders merged: each profile once by where it really is, and named by its build
// where one browser has profiles in the folders of two builds.
#include "core/discovery/detect_all.h"

#include <gtest/gtest.h>

#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"

namespace pellora::discovery_test {
namespace {

using platform::BrowserBuild;

// Each test gets its own home folder, so the profiles found are only those the test laid out.
struct DetectAll : ::testing::Test {
    test::TempDir home;

    // The folder's name and the Path line are built from the same `name`, so they must change
    // together: "default" gives p.default in both. With no IsRelative line, the path is taken from
    // the folder that holds profiles.ini.
    void firefox_folder(std::string const& relative, std::string const& name)
    {
        home.mkdir(relative + "/p." + name);
        home.write(relative + "/profiles.ini", "[Profile0]\nName=" + name + "\nPath=p." + name + "\n");
    }

    // Cuts the home path and one separator off each path, so the expected rows do not depend on
    // where the home is. The paths must begin with the home as it was passed in; a resolved
    // spelling of another length would be cut at the wrong place.
    std::vector<std::tuple<std::string, std::string, BrowserBuild>> rows() const
    {
        std::vector<std::tuple<std::string, std::string, BrowserBuild>> found;
        for (auto const& profile : detect_all(test::folders_in(home.path())))
            found.emplace_back(
                profile.name, profile.path.substr(home.path().string().size() + 1), profile.build);
        return found;
    }
};

TEST_F(DetectAll, AProfileReachedThroughALinkIsListedOnceWhereItIsFirstFound)
{
    // Some systems link the old folder to the new one; a Snap's "current" links to the revision that runs.
    firefox_folder(".config/mozilla/firefox", "default");
    home.symlink(home / ".config/mozilla/firefox", ".mozilla/firefox");
    home.write("snap/brave/41/.config/BraveSoftware/Brave-Browser/Default/Preferences", "{}");
    // The target "41" is relative to the link's own folder, so current leads to snap/brave/41. The
    // expected row keeps "current" in its path: links are followed to compare profiles, not to
    // rewrite what is listed.
    home.symlink("41", "snap/brave/current");
    EXPECT_EQ(rows(),
        (std::vector<std::tuple<std::string, std::string, BrowserBuild>> {
            { "Brave - Default", "snap/brave/current/.config/BraveSoftware/Brave-Browser/Default",
                BrowserBuild::Snap },
            { "Firefox - default", ".config/mozilla/firefox/p.default", BrowserBuild::Native } }));
}

TEST_F(DetectAll, OnlyABrowserWithProfilesInTwoBuildsFoldersNamesTheBuilds)
{
    firefox_folder(".mozilla/firefox", "default");
    firefox_folder("snap/firefox/common/.mozilla/firefox", "default");
    firefox_folder(".var/app/org.mozilla.firefox/.mozilla/firefox", "default");
    // LibreWolf's only profile is in its Flatpak folder, so the name stays plain while `build`
    // still says Flatpak. Firefox has three builds here, and its native row stays plain too.
    firefox_folder(".var/app/io.gitlab.librewolf-community/.librewolf", "default");
    home.write(".config/google-chrome-beta/Default/Preferences", "{}");
    EXPECT_EQ(rows(),
        (std::vector<std::tuple<std::string, std::string, BrowserBuild>> {
            { "Chrome Beta - Default", ".config/google-chrome-beta/Default", BrowserBuild::Native },
            { "Firefox - default", ".mozilla/firefox/p.default", BrowserBuild::Native },
            { "Firefox (Flatpak) - default", ".var/app/org.mozilla.firefox/.mozilla/firefox/p.default",
                BrowserBuild::Flatpak },
            { "Firefox (Snap) - default", "snap/firefox/common/.mozilla/firefox/p.default",
                BrowserBuild::Snap },
            { "LibreWolf - default", ".var/app/io.gitlab.librewolf-community/.librewolf/p.default",
                BrowserBuild::Flatpak } }));
}

} // namespace
} // namespace pellora::discovery_test
