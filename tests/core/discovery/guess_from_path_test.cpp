/*
 * Pins down the text rules of discovery: which browser a path suggests, how letters are lowered,
 * and which strings stand for each browser and profile. The path and lowering tests run tables of
 * input and expected output, and touch no files. The enum test walks the values in their declared
 * order, and the last test compares a profile's JSON text exactly, so a changed order, default or
 * spelling shows up as a failure.
 */
#include "core/discovery/guess_from_path.h"

#include <gtest/gtest.h>

#include "core/discovery/detected_profile.h"
#include "core/discovery/unicode_lower.h"

namespace pellora::discovery_test {

using enum NativeBrowser;

// More than one rule can match a path, so their order is part of the behaviour.
// "/x/chromium/Google Chrome" is Chromium although it also names Chrome, and "/x/Mozilla/Chromium"
// is Firefox. When rules are added or moved, such pairs show whether an earlier one now takes too
// much.
TEST(GuessFromPath, FirstMatchingRuleDecides)
{
    struct Case {
        std::string_view path;
        NativeBrowser expected;
    };
    // Many cases come in pairs that mark a rule's edge. "/x/brave/y" is Brave but
    // "/x/Brave-Browser" is Unknown; "/x/zen/profiles" is Zen but "/x/zen" is Unknown, while
    // ".config/zen" is enough. "operas" does not count as "opera". Both kinds of slash and any
    // letter case are accepted.
    Case const cases[] = {
        { "/Users/ann/Library/Application Support/Google/Chrome", Chrome },
        { "/Users/ann/Library/Application Support/BraveSoftware/Brave-Browser", Brave },
        { "/Users/ann/Library/Application Support/Microsoft Edge", Edge },
        { "/Users/ann/Library/Application Support/Chromium", Chromium },
        { "/Users/ann/Library/Application Support/Arc/User Data", Arc },
        { "/Users/ann/Library/Application Support/Vivaldi", Vivaldi },
        { "/Users/ann/Library/Application Support/com.operasoftware.Opera", Opera },
        { "/home/ann/.config/google-chrome", Chrome },
        { "/home/ann/.config/BraveSoftware/Brave-Browser", Brave },
        { "/home/ann/.config/chromium", Chromium },
        { "/home/ann/.config/vivaldi", Vivaldi },
        { "/home/ann/.config/microsoft-edge", Edge },
        { "/home/ann/.config/microsoft-edge-beta", EdgeBeta },
        { "/home/ann/.config/opera", Opera },
        { "/home/ann/.config/opera-beta", Opera },
        { "/home/ann/operas/x", Unknown },
        { "/home/ann/.config/mozilla/firefox/y.Work", Firefox },
        { "/home/ann/.mozilla/firefox/x.default", Firefox },
        { "/x/Firefox Developer Edition", FirefoxDev },
        { "/home/developer/firefox", FirefoxDev },
        { "/x/Brave-Browser", Unknown },
        { "/x/brave/y", Brave },
        { "/x/zen", Unknown },
        { "/x/zen/profiles", Zen },
        { "/x/zen/y.zen", Zen },
        { "/x/Zen\\Profiles", Zen },
        { "/x/Vivaldi-Snapshot", VivaldiSnapshot },
        { "/x/VIVALDI/Default", Vivaldi },
        { "/x/chromium/Google Chrome", Chromium },
        { "/x/Mozilla/Chromium", Firefox },
        { "/x/Opera Stable", Opera },
        { "/x/chrome_profiles/a", Chrome },
        { "/x/Chrome-Profiles", Chrome },
        { "/x/chrome", Unknown },
        { "C:\\Users\\a\\AppData\\Local\\Microsoft\\Edge\\User Data", Edge },
        { "C:\\Users\\a\\AppData\\Local\\Arc\\User Data", Arc },
        { "C:\\x\\BRAVE\\y", Brave },
        { "", Unknown },
        { "/", Unknown },
        { "//", Unknown },
        { "/Users/\xC4\xB0van/GOOGLE/Chrome", Chrome }, // İ before the words matters not
        { "/x/\xD0\xA4\xD0\x90\xD0\x99\xD0\x9B/VIVALDI", Vivaldi }, // ФАЙЛ
        { "/x/\xFF\xFE/Vivaldi", Vivaldi }, // bytes that are not UTF-8 stay
        // Each channel's folder names it; the stable browser's is a prefix of it.
        { "/home/ann/.config/google-chrome-beta", ChromeBeta },
        { "/home/ann/.config/google-chrome-unstable", ChromeDev },
        { "/Users/ann/Library/Application Support/Google/Chrome Beta", ChromeBeta },
        { "/Users/ann/Library/Application Support/Google/Chrome Dev", ChromeDev },
        { "/home/ann/.config/BraveSoftware/Brave-Browser-Beta", BraveBeta },
        { "/home/ann/.config/BraveSoftware/Brave-Browser-Nightly", BraveNightly },
        { "/home/ann/.config/microsoft-edge-dev", EdgeDev },
        { "/Users/ann/Library/Application Support/Microsoft Edge Beta", EdgeBeta },
        { "/home/ann/.config/vivaldi-snapshot", VivaldiSnapshot },
        // The forks' and Zen's Linux folders, and their Flatpaks'.
        { "/home/ann/.librewolf/x.default", LibreWolf },
        { "/home/ann/.config/librewolf/librewolf", LibreWolf },
        { "/home/ann/.var/app/io.gitlab.librewolf-community/.librewolf", LibreWolf },
        { "/home/ann/.floorp/x", Floorp },
        { "/home/ann/.var/app/net.waterfox.waterfox/.waterfox", Waterfox },
        { "/home/ann/.zen/x.Default (release)", Zen },
        { "/home/ann/.config/zen", Zen },
        { "/home/ann/.var/app/org.mozilla.firefox/.mozilla/firefox", Firefox },
        { "/home/ann/snap/chromium/common/chromium", Chromium },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(guess_from_path(c.path), c.expected);
    }
}

// The mapping is not one character to one character, so the result may differ in length from the
// input and byte offsets in one do not fit the other.
TEST(ToLowerUnicode, FollowsUnicodesFullMapping)
{
    struct Case {
        std::string_view input, expected;
    };
    // Sigma depends on its place: at the end of a word it becomes ς, but standing alone it becomes
    // σ. "İ" takes two bytes and becomes "i" plus a combining dot, three bytes; the Kelvin sign
    // shrinks from three bytes to one. Broken UTF-8 bytes are kept while the letters around them
    // are still lowered.
    Case const cases[] = {
        { "ABC xyz/\\09", "abc xyz/\\09" },
        { "ÀÉÎÕÜ ĀĞŁŽ ǅ", "àéîõü āğłž ǆ" },
        { "ΑΒΓΔ ΣΑΣ ΣΑΣ. Σ", "αβγδ σας σας. σ" },
        { "ПРИВЕТ ЀЁ Ӂ", "привет ѐё ӂ" },
        { "İSTANBUL", "i\xCC\x87stanbul" },
        { "\u2126 \u212A \u212B", "ω k å" },
        { "ԱԲԳ ႠႡ 𐐀", "աբգ ⴀⴁ 𐐨" },
        { "A\xC3(B\xE2\x82", "a\xC3(b\xE2\x82" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(to_lower_unicode(c.input), c.expected);
    }
}

// The list fixes the order of the enum as well as its strings.
TEST(NativeBrowser, JsonValuesAndDisplayNames)
{
    std::vector<std::pair<std::string_view, std::string_view>> names;
    // Counts from 0 to Unknown, so the enumerators must have no gaps and Unknown must stay last;
    // one placed after it would not be visited. One added before it makes `names` longer than
    // `expected` and fails the test until it is listed.
    for (int i = 0; i <= static_cast<int>(Unknown); ++i) {
        auto browser = static_cast<NativeBrowser>(i);
        names.emplace_back(json_value(browser), display_name(browser));
        // Each JSON value must lead back to its own browser, so no two browsers can share one.
        EXPECT_EQ(native_browser_from_json_value(json_value(browser)), browser);
    }
    std::vector<std::pair<std::string_view, std::string_view>> const expected = { { "chrome", "Chrome" },
        { "brave", "Brave" }, { "edge", "Edge" }, { "chromium", "Chromium" }, { "arc", "Arc" },
        { "firefox", "Firefox" }, { "firefox-dev", "Firefox Developer Edition" }, { "zen", "Zen" },
        { "vivaldi", "Vivaldi" }, { "opera", "Opera" }, { "chrome-beta", "Chrome Beta" },
        { "chrome-dev", "Chrome Dev" }, { "brave-beta", "Brave Beta" }, { "brave-nightly", "Brave Nightly" },
        { "edge-beta", "Edge Beta" }, { "edge-dev", "Edge Dev" }, { "vivaldi-snapshot", "Vivaldi Snapshot" },
        { "librewolf", "LibreWolf" }, { "floorp", "Floorp" }, { "waterfox", "Waterfox" },
        { "unknown", "Unknown" } };
    EXPECT_EQ(names, expected);
    // The match is exact in letter case: "Chrome" is a display name, and only "chrome" is the JSON
    // value.
    EXPECT_EQ(native_browser_from_json_value("Chrome"), std::nullopt);
}

TEST(DetectedProfile, JsonMembersInOrder)
{
    // Sets the first six members only. The installed flag, the build and the start problem come
    // out as true, "native" and null, which pins their defaults.
    DetectedProfile profile { FirefoxDev, "Firefox Dev - a", "/h/a", "Firefox Dev profile at /h/a",
        "Firefox Dev (Default)", true };
    // ordered_json keeps members in the order they were added, so the text can be compared whole.
    // The x in the raw string marks is needed because the text itself contains a bracket followed
    // by a quote, which would end a plain raw string.
    EXPECT_EQ(nlohmann::ordered_json(profile).dump(),
        R"x({"browser":"firefox-dev","name":"Firefox Dev - a","path":"/h/a",)x"
        R"x("description":"Firefox Dev profile at /h/a","source":"Firefox Dev (Default)","is_running":true,"browser_installed":true,)x"
        R"x("build":"native","start_problem":null})x");
}

} // namespace pellora::discovery_test
