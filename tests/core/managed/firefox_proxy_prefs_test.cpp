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
    EXPECT_EQ(added,
        std::string(kUserLines) + kProxyBlockBegin + "\n"
            + "user_pref(\"network.proxy.type\", 1);\n"
              "user_pref(\"network.proxy.http\", \"proxy.example\");\n"
              "user_pref(\"network.proxy.http_port\", 3128);\n"
              "user_pref(\"network.proxy.ssl\", \"proxy.example\");\n"
              "user_pref(\"network.proxy.ssl_port\", 3128);\n"
              "user_pref(\"network.proxy.share_proxy_settings\", true);\n"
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
    EXPECT_EQ(replaced.find("network.proxy.http\""), std::string::npos);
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
    EXPECT_EQ(without_proxy_prefs(
                  "user_pref(\"network.proxy.type\", 1);\r\nuser_pref(\"network.proxy.typeX\", 1);\n"
                  "  user_pref(\"network.proxy.http_port\", 8);\nuser_pref(\"x\", 1);"),
        "user_pref(\"network.proxy.typeX\", 1);\nuser_pref(\"x\", 1);");
}

TEST(FirefoxProxyPrefs, ApplyingWritesUserJsAndClearingAlsoCleansPrefsJs)
{
    test::TempDir root;
    auto const profile = root.mkdir("ff");
    root.write("ff/user.js", kUserLines);
    chmod((profile / "user.js").c_str(), 0640);
    ASSERT_TRUE(apply_firefox_proxy(profile, parse_proxy("h:81").value()));
    EXPECT_TRUE(has_proxy_block(test::read_file(profile / "user.js")));
    struct stat info { };
    ASSERT_EQ(stat((profile / "user.js").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the rewrite keeps the file's permissions";

    // The browser copied our preferences into prefs.js while it ran.
    root.write("ff/prefs.js",
        "user_pref(\"network.proxy.type\", 1);\nuser_pref(\"network.proxy.http\", \"h\");\n"
        "user_pref(\"browser.x\", true);\n");
    ASSERT_TRUE(apply_firefox_proxy(profile, std::nullopt));
    EXPECT_EQ(test::read_file(profile / "user.js"), kUserLines);
    EXPECT_EQ(test::read_file(profile / "prefs.js"), "user_pref(\"browser.x\", true);\n");

    // Without a block of ours, a profile without a proxy is only read.
    root.write("ff/prefs.js", "user_pref(\"network.proxy.type\", 2);\n");
    ASSERT_TRUE(apply_firefox_proxy(profile, std::nullopt));
    EXPECT_EQ(test::read_file(profile / "prefs.js"), "user_pref(\"network.proxy.type\", 2);\n");
    auto const bare = root.mkdir("bare");
    ASSERT_TRUE(apply_firefox_proxy(bare, std::nullopt));
    EXPECT_FALSE(fs::exists(bare / "user.js"));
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
