#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/managed/firefox_proxy_prefs.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

constexpr char kUserLines[] = "// my own settings\nuser_pref(\"browser.startup.page\", 3);\n";

TEST(FirefoxProxyPrefs, TheBlockIsAddedReplacedInPlaceAndRemovedLeavingTheUsersLines)
{
    auto const http = parse_proxy("proxy.example:3128").value();
    auto socks = parse_proxy("socks5://[::1]:1080").value();
    socks.bypass = { "localhost", "*.corp" };

    auto const added = with_proxy_block(kUserLines, http);
    // Every proxy preference is set, those of SOCKS to Firefox's defaults.
    EXPECT_EQ(added,
        std::string(kUserLines) + kProxyBlockBegin + "\n"
            + "user_pref(\"network.proxy.type\", 1);\n"
              "user_pref(\"network.proxy.http\", \"proxy.example\");\n"
              "user_pref(\"network.proxy.http_port\", 3128);\n"
              "user_pref(\"network.proxy.ssl\", \"proxy.example\");\n"
              "user_pref(\"network.proxy.ssl_port\", 3128);\n"
              "user_pref(\"network.proxy.share_proxy_settings\", true);\n"
              "user_pref(\"network.proxy.socks\", \"\");\n"
              "user_pref(\"network.proxy.socks_port\", 0);\n"
              "user_pref(\"network.proxy.socks_version\", 5);\n"
              "user_pref(\"network.proxy.socks_remote_dns\", false);\n"
              "user_pref(\"network.proxy.socks5_remote_dns\", true);\n"
              "user_pref(\"network.proxy.no_proxies_on\", \"\");\n"
            + kProxyBlockEnd + "\n");

    // The user adds a line after our block; a new proxy replaces the block where it is.
    auto const later = added + "user_pref(\"a.b\", 1);";
    auto const replaced = with_proxy_block(later, socks);
    EXPECT_TRUE(replaced.starts_with(std::string(kUserLines) + kProxyBlockBegin + "\n"));
    EXPECT_NE(replaced.find("user_pref(\"network.proxy.socks\", \"::1\");\n"), std::string::npos);
    EXPECT_NE(replaced.find("user_pref(\"network.proxy.socks_version\", 5);\n"), std::string::npos);
    EXPECT_NE(replaced.find("user_pref(\"network.proxy.no_proxies_on\", \"localhost, *.corp\");\n"),
        std::string::npos);
    // The HTTP proxy of the block before is reset, not left for prefs.js to keep alive.
    for (auto const* reset : { "user_pref(\"network.proxy.http\", \"\");\n",
             "user_pref(\"network.proxy.ssl\", \"\");\n", "user_pref(\"network.proxy.http_port\", 0);\n",
             "user_pref(\"network.proxy.share_proxy_settings\", false);\n" })
        EXPECT_NE(replaced.find(reset), std::string::npos) << reset;
    EXPECT_EQ(replaced.find("proxy.example"), std::string::npos);
    EXPECT_TRUE(replaced.ends_with(std::string(kProxyBlockEnd) + "\nuser_pref(\"a.b\", 1);"))
        << "the user's last line keeps having no line feed";

    EXPECT_EQ(with_proxy_block(replaced, std::nullopt), std::string(kUserLines) + "user_pref(\"a.b\", 1);");
    EXPECT_EQ(with_proxy_block(kUserLines, std::nullopt), kUserLines);
    EXPECT_EQ(
        with_proxy_block("", http), with_proxy_block(added, http).substr(std::string(kUserLines).size()));
}

TEST(FirefoxProxyPrefs, ABrokenBlockTakesOnlyOurOwnLines)
{
    // Someone deleted our end line: the user's line after our preferences stays.
    std::string const broken = std::string(kProxyBlockBegin) + "\nuser_pref(\"network.proxy.type\", 1);\n"
        + "user_pref(\"network.proxy.http\", \"h\");\nuser_pref(\"mine\", 2);\n";
    EXPECT_EQ(with_proxy_block(broken, std::nullopt), "user_pref(\"mine\", 2);\n");
    // A file that ends in a lone begin line without a line feed: the lines before it keep theirs.
    EXPECT_EQ(with_proxy_block("a\n\n" + std::string(kProxyBlockBegin), std::nullopt), "a\n\n");
    EXPECT_TRUE(is_proxy_pref("user_pref(\"network.proxy.type\", 1);\r"));
    EXPECT_TRUE(is_proxy_pref("  user_pref(\"network.proxy.socks5_remote_dns\", true);"));
    EXPECT_FALSE(is_proxy_pref("user_pref(\"network.proxy.typeX\", 1);"));
    EXPECT_FALSE(is_proxy_pref("// user_pref(\"network.proxy.type\", 1);"));
}

// prefs.js as Firefox leaves it after a run with our block: the user's own lines (one with a carriage
// return, the last without a line feed) around the copies of what the block set.
std::string prefs_after_a_run(std::string const& host, std::string const& padding = {})
{
    return "// Mozilla User Preferences\n\nuser_pref(\"browser.x\", true);\r\n"
           "user_pref(\"network.proxy.http\", \""
        + host + "\");\nuser_pref(\"network.proxy.http_port\", 81);\n" + padding
        + "user_pref(\"network.proxy.share_proxy_settings\", true);\n"
          "user_pref(\"network.proxy.type\", 1);\nuser_pref(\"network.proxy.typeX\", 1);";
}
constexpr char kUsersOwnPrefs[] = "// Mozilla User Preferences\n\nuser_pref(\"browser.x\", true);\r\n";

TEST(FirefoxProxyPrefs, AChangedOrClearedProxyTakesWhatTheOldBlockSetOutOfPrefsJsFirst)
{
    test::TempDir root;
    auto const profile = root.mkdir("ff");
    root.write("ff/user.js", kUserLines);
    chmod((profile / "user.js").c_str(), 0640);
    // The user's own proxy in prefs.js, before Pellora ever set one: the block overrides it, and it is
    // not touched.
    root.write("ff/prefs.js", prefs_after_a_run("users.own"));
    ASSERT_TRUE(apply_firefox_proxy(profile, parse_proxy("h:81").value()));
    EXPECT_TRUE(has_proxy_block(test::read_file(profile / "user.js")));
    EXPECT_EQ(test::read_file(profile / "prefs.js"), prefs_after_a_run("users.own"));
    struct stat info { };
    ASSERT_EQ(stat((profile / "user.js").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the rewrite keeps the file's permissions";

    // The same proxy again: nothing is rewritten.
    root.write("ff/prefs.js", prefs_after_a_run("h"));
    ASSERT_TRUE(apply_firefox_proxy(profile, parse_proxy("h:81").value()));
    EXPECT_EQ(test::read_file(profile / "prefs.js"), prefs_after_a_run("h"));

    // HTTP to SOCKS5: the copies of the old block leave prefs.js, every other byte stays.
    ASSERT_TRUE(apply_firefox_proxy(profile, parse_proxy("socks5://s:1080").value()));
    auto const socks = test::read_file(profile / "user.js");
    EXPECT_NE(socks.find("user_pref(\"network.proxy.socks\", \"s\");"), std::string::npos);
    EXPECT_EQ(socks.find("\"h\""), std::string::npos);
    EXPECT_EQ(test::read_file(profile / "prefs.js"),
        std::string(kUsersOwnPrefs) + "user_pref(\"network.proxy.typeX\", 1);");

    // Cleared, with a prefs.js of several megabytes: streamed, whatever its size.
    std::string padding;
    for (int i = 0; padding.size() < 3 * 1024 * 1024; ++i)
        padding += "user_pref(\"extensions.padding." + std::to_string(i) + "\", \"" + std::string(100, 'x')
            + "\");\n";
    root.write("ff/prefs.js", prefs_after_a_run("s", padding));
    ASSERT_TRUE(apply_firefox_proxy(profile, std::nullopt));
    EXPECT_EQ(test::read_file(profile / "user.js"), kUserLines);
    EXPECT_EQ(test::read_file(profile / "prefs.js"),
        std::string(kUsersOwnPrefs) + padding + "user_pref(\"network.proxy.typeX\", 1);");

    // Without a block of ours, a profile without a proxy is only read.
    root.write("ff/prefs.js", "user_pref(\"network.proxy.type\", 2);\n");
    ASSERT_TRUE(apply_firefox_proxy(profile, std::nullopt));
    EXPECT_EQ(test::read_file(profile / "prefs.js"), "user_pref(\"network.proxy.type\", 2);\n");
    auto const bare = root.mkdir("bare");
    ASSERT_TRUE(apply_firefox_proxy(bare, std::nullopt));
    EXPECT_FALSE(fs::exists(bare / "user.js"));
}

TEST(FirefoxProxyPrefs, AProxyThatCannotBeClearedEverywhereIsAFailureAndTheBlockStays)
{
    test::TempDir root;
    std::string const big(2 * 1024 * 1024, '/');
    struct Case {
        char const* name;
        std::string user_js; // after the block is set
        bool prefs_js_is_a_folder;
        char const* error; // empty: clearing works
    };
    Case const cases[] = {
        { "prefs.js cannot be cleaned", "", true,
            "Failed to clear the proxy from prefs.js: not a regular file" },
        { "user.js too large to rewrite", "\n" + big + "\n", false,
            "Failed to clear the proxy from user.js: larger than 1 MiB" },
    };
    int n = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const profile = root.mkdir("ff" + std::to_string(n++));
        ASSERT_TRUE(apply_firefox_proxy(profile, parse_proxy("h:81").value()));
        auto const user_js = test::read_file(profile / "user.js") + c.user_js;
        root.write(fs::relative(profile / "user.js", root.path()).string(), user_js);
        if (c.prefs_js_is_a_folder)
            fs::create_directory(profile / "prefs.js");
        auto cleared = apply_firefox_proxy(profile, std::nullopt);
        ASSERT_FALSE(cleared);
        EXPECT_EQ(cleared.error(), c.error);
        EXPECT_EQ(test::read_file(profile / "user.js"), user_js) << "the block stays until both are done";
    }
    // A user.js too large to read whole, without a block of ours, has no proxy to clear.
    auto const plain = root.mkdir("plain");
    root.write("plain/user.js", big);
    EXPECT_TRUE(apply_firefox_proxy(plain, std::nullopt));
}

TEST(FirefoxProxyPrefs, AUserJsThatIsALinkGetsNoProxyAndItsTargetIsNeverTouched)
{
    test::TempDir root;
    auto const outside = root.write("outside.js", "keep\n");
    auto const profile = root.mkdir("ff");
    root.symlink(outside, "ff/user.js");
    auto applied = apply_firefox_proxy(profile, parse_proxy("h:81").value());
    ASSERT_FALSE(applied);
    EXPECT_TRUE(applied.error().starts_with("Failed to set the proxy in user.js: ")) << applied.error();
    EXPECT_EQ(test::read_file(outside), "keep\n");
    // Without a proxy such a profile still starts: the link is not ours and stays as it is.
    EXPECT_TRUE(apply_firefox_proxy(profile, std::nullopt));
    EXPECT_TRUE(fs::is_symlink(profile / "user.js"));
    EXPECT_EQ(test::read_file(outside), "keep\n");
}

} // namespace
} // namespace pellora
