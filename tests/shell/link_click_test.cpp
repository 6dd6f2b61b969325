// The command `pellora` as the desktop runs it for a clicked link, and its link rules from the command line:
// the real program, in a home of the test's own.
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/mount.h>

#include "core/links/link_rules_store.h"
#include "tests/support/environment.h"
#include "tests/support/mount_namespace.h"
#include "tests/support/process.h"
#include "tests/support/recording_browser.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The home lasts for the whole test, so rules added by one run of the program are there for the
// next run. It is declared before scoped_home, which needs its path.
struct LinkRulesCli : ::testing::Test {
    test::TempDir home;
    test::ScopedHome scoped_home { home.path().string() };

    // Takes the words by value because it puts the program's path in front of them.
    test::ProcessResult pellora(std::vector<std::string> words)
    {
        words.insert(words.begin(), PELLORA_BINARY);
        return test::run_program(words);
    }
};

TEST_F(LinkRulesCli, RulesAreAddedListedAndRemovedAndALinkToldWhichProfileItGets)
{
    auto const work = test::invoke("create_profile", R"({"browser":"chromium","name":"Work"})");
    ASSERT_EQ(work.status, 0) << work.err;
    auto const work_path = nlohmann::json::parse(work.out)["path"].get<std::string>();

    // The profile is given as "work" but the answer says "Work": the name is matched without
    // regard to case and printed as the profile has it. The host keeps the spelling that was
    // typed.
    auto added = pellora({ "rules", "add", "Example.org", "work", "--path", "/docs" });
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "1. Example.org/docs (and subdomains) → Work\n");
    added = pellora({ "rules", "add", "bücher.example", "Work", "--private" });
    EXPECT_EQ(added.out, "2. bücher.example (and subdomains) → Work (private window)\n");
    EXPECT_EQ(pellora({ "rules", "list" }).out,
        "1. Example.org/docs (and subdomains) → Work\n2. bücher.example (and subdomains) → Work (private "
        "window)\n");
    // The JSON list is one object per line, so each line is parsed by itself; two rules together
    // would not be one valid document.
    std::istringstream lines(pellora({ "rules", "list", "--json" }).out);
    std::vector<nlohmann::json> rules;
    for (std::string line; std::getline(lines, line);)
        rules.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[1]["host"], "bücher.example");
    EXPECT_EQ(rules[1]["private"], true);
    EXPECT_EQ(rules[1]["profile"]["path"], work_path);

    auto which = pellora(
        { "open", "--which", "https://www.google.com/url?q=https%3A%2F%2Fa.example.org%2Fdocs%2Fx" });
    EXPECT_EQ(which.status, 0);
    EXPECT_EQ(which.out,
        "link: https://a.example.org/docs/x\nrule: 1. Example.org/docs (and subdomains) → Work\nprofile: "
        "Work (chromium, "
            + work_path + ")\n");
    // xn--bcher-kva is the ASCII form of bücher, so the link fits the rule written with the
    // umlaut, while the link line keeps the address as it was given.
    EXPECT_EQ(pellora({ "open", "--which", "https://xn--bcher-kva.example/" }).out,
        "link: https://xn--bcher-kva.example/\nrule: 2. bücher.example (and subdomains) → Work (private "
        "window)\n"
        "profile: Work (chromium, "
            + work_path + "), in a private window\n");
    // The host fits rule 1 but /other is not under /docs, so no rule takes the link and no profile
    // line is printed.
    EXPECT_EQ(pellora({ "open", "--which", "https://example.org/other" }).out,
        "link: https://example.org/other\nrule: none; the picker asks\n");

    // Rule numbers are positions in the list: with the first rule gone, the second is listed as
    // number 1.
    auto removed = pellora({ "rules", "remove", "1" });
    EXPECT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(
        pellora({ "rules", "list" }).out, "1. bücher.example (and subdomains) → Work (private window)\n");
}

TEST_F(LinkRulesCli, MistakesAreSaidOnStandardError)
{
    struct Case {
        char const* name;
        std::vector<std::string> words;
        std::string error;
        int status;
    };
    // The home is new, so the messages count 0 rules. Cases with status 2 leave the error empty,
    // because the loop then looks for the usage text instead of comparing the whole output.
    Case const cases[] = {
        { "no such profile", { "rules", "add", "example.org", "Nobody" },
            "No profile is named or has the id \"Nobody\"\n", 1 },
        { "no such rule", { "rules", "remove", "3" }, "No rule number 3: there are 0 rules\n", 1 },
        { "not a number", { "rules", "remove", "x" }, "No rule number x: there are 0 rules\n", 1 },
        { "no web link", { "open", "--which", "ftp://example.org/" },
            "Only http and https addresses can be opened: ftp://example.org/\n", 1 },
        { "a clicked link that is no web link", { "mailto:a@example.org" },
            "Only http and https addresses can be opened: mailto:a@example.org\n", 1 },
        { "missing words", { "rules", "add", "example.org" }, "", 2 },
        { "unknown action", { "rules", "sort" }, "", 2 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = pellora(c.words);
        EXPECT_EQ(result.status, c.status);
        if (c.status == 2)
            EXPECT_NE(result.err.find("usage: pellora rules"), std::string::npos) << result.err;
        else
            EXPECT_EQ(result.err, c.error);
        EXPECT_EQ(result.out, "");
    }
}

// Turns the recorded starts into text, one line per start with a space after each argument. They
// are sorted because browsers started by one command may be recorded in either order.
// "--user-data-dir" sorts before "-profile", since '-' comes before 'p', so the Chromium line is
// first in the expected text.
std::string joined(std::vector<std::vector<std::string>> starts)
{
    std::sort(starts.begin(), starts.end());
    std::string text;
    for (auto const& args : starts) {
        for (auto const& arg : args)
            text += arg + " ";
        text += "\n";
    }
    return text;
}

// The path of a click: `pellora <link>` with rules. A matching rule starts its profile at once with the right
// command line and nothing else; only a link no rule takes asks for the window, which cannot open here
// (there is no display), so a click that tried to open it would fail.
TEST(LinkClick, ARuleStartsItsProfileAtOnceAndOnlyAnUnmatchedLinkAsksForTheWindow)
{
    // The body reports through its returned string alone: a reason after "skip: ", an error text,
    // or a transcript that is compared as a whole at the end.
    auto const answer = test::in_mount_namespace([]() -> std::string {
        test::TempDir home;
        test::ScopedEnv env;
        env.set("HOME", home.path().string())
            .set("XDG_DATA_HOME", std::nullopt)
            .set("XDG_CONFIG_HOME", std::nullopt);
        // Without a display the window fails with "cannot open display", and that message is how
        // the test knows the window was asked for.
        env.set("DISPLAY", std::nullopt).set("WAYLAND_DISPLAY", std::nullopt);
        test::RecordingBrowser browser(home / "bin");
        // The recording browser stands in for the real ones, in this namespace only.
        if (!fs::exists("/usr/bin/chromium")
            || (!fs::exists("/usr/bin/firefox") && !fs::exists("/usr/bin/firefox-esr")))
            return "skip: Chromium and Firefox must be installed to stand in for";
        // A bind mount needs an existing target, so paths that are not installed are passed over.
        // A mount that is refused skips the test rather than failing it.
        for (auto const* real : { "/usr/bin/chromium", "/usr/bin/firefox", "/usr/bin/firefox-esr" }) {
            if (fs::exists(real) && ::mount(browser.program().c_str(), real, nullptr, MS_BIND, nullptr) != 0)
                return std::string("skip: cannot mount over ") + real + ": " + std::strerror(errno);
        }
        // The record starts without a launchCount, so the count read at the end comes from the
        // clicks below. The parent of the written file is the profile folder.
        auto const work
            = home.write(".local/share/pellora/profiles/w1/.profile-meta.json", R"({"browser": "chromium"})")
                  .parent_path();
        auto const fox = home.mkdir("fox/abc.default");
        auto const data = home / ".local/share/pellora";
        // The rules go straight into the store's file, so the third can name a profile folder that
        // was never made.
        auto written = change_link_rules(link_rules_file(data), [&](LinkRules& rules) {
            LinkRule chromium;
            chromium.id = "1";
            chromium.host = "example.org";
            chromium.profile = { work.string(), "chromium", "Work" };
            LinkRule firefox;
            firefox.id = "2";
            firefox.host = "private.example";
            firefox.subdomains = false;
            firefox.profile = { fox.string(), "firefox", "Fox" };
            firefox.private_window = true;
            LinkRule gone;
            gone.id = "3";
            gone.host = "gone.example";
            gone.profile = { (home / "no-such-profile").string(), "chromium", "Gone" };
            rules.rules = { chromium, firefox, gone };
            return Result<void> {};
        });
        if (!written)
            return written.error();
        // The home's path is known only in here, so it goes out as the first line, and the
        // expected text is built from it.
        std::string out = home.path().string() + "\n";
        // One command carries two links that fit different rules, so both browsers must start and
        // the status still be 0.
        auto clicked = test::run_program(
            { PELLORA_BINARY, "https://www.google.com/url?q=https%3A%2F%2Fdocs.example.org%2Fa%3Fb%3D1",
                "https://private.example/p" });
        // The brackets make an empty standard error visible as [].
        out += "status " + std::to_string(clicked.status) + " [" + clicked.err + "]\n";
        out += joined(browser.starts());
        // The first link fits no rule; the second fits rule 3, whose profile folder is missing.
        // Both must end at the window.
        for (auto const* link : { "https://none.example/", "https://gone.example/" }) {
            auto asked = test::run_program({ PELLORA_BINARY, link });
            // Any error other than the missing display is copied into the transcript, where it
            // breaks the comparison and shows its text.
            out += std::string(link) + " status " + std::to_string(asked.status)
                + (asked.err.find("cannot open display") != std::string::npos ? " (the window)"
                                                                              : " [" + asked.err + "]")
                + "\n";
        }
        // The expected text has nothing here: starts() must give only what was recorded since the
        // call before, and these two links must start no browser.
        out += joined(browser.starts());
        // One Chromium start gives a count of 1; the links that ended at the window must not raise
        // it.
        auto const record = nlohmann::json::parse(test::read_file(work / ".profile-meta.json"));
        return out + "launchCount " + record["launchCount"].dump() + "\n";
    });
    // The prefix "skip: " is six characters long, so the reason begins at index 6.
    if (answer.starts_with("skip: "))
        GTEST_SKIP() << answer.substr(6);
    auto const home = answer.substr(0, answer.find('\n'));
    EXPECT_EQ(answer,
        home
            + "\nstatus 0 []\n"
            // The Firefox profile in a private window, the address as the option's value; the Chromium one
            // on the address the wrapper carried.
            + "--user-data-dir=" + home
            + "/.local/share/pellora/profiles/w1 --no-first-run --no-default-browser-check "
              "https://docs.example.org/a?b=1 \n"
              "-profile "
            + home
            + "/fox/abc.default -no-remote -private-window https://private.example/p \n"
              // No rule, and a rule whose profile is gone: the window is asked, and no browser starts.
              "https://none.example/ status 1 (the window)\n"
              "https://gone.example/ status 1 (the window)\n"
              "launchCount 1\n");
}

} // namespace
} // namespace pellora
