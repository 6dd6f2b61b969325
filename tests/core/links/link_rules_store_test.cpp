/*
 * Drives the link-rules file through its two entry points: change_link_rules hands the current
 * rules to a callback and writes them if it succeeds, and read_link_rules returns the rules with
 * an optional problem text. Each test builds its file in a temporary folder of its own, so no
 * state passes between tests. The cases run from a file that does not exist yet, through damaged
 * content, a folder in the file's place and a symbolic link, to two processes writing at once.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/links/link_rules_store.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The host serves as the id too, so hosts that differ give ids that differ. It is copied into id
// first, because the move then leaves the parameter without a dependable value.
LinkRule rule_for(std::string host)
{
    LinkRule rule;
    rule.id = host;
    rule.host = std::move(host);
    rule.profile = { "/p", "chromium", "P" };
    return rule;
}

// Returns success every time, which is what lets change_link_rules go on to write.
Result<void> append(LinkRules& rules, std::string host)
{
    rules.rules.push_back(rule_for(std::move(host)));
    return {};
}

// Copies are found by the fixed start of their names, since the rest varies. Folder iteration has
// no set order, so callers may index the result only when it holds one entry.
std::vector<fs::path> damaged_copies(fs::path const& folder)
{
    std::vector<fs::path> copies;
    for (auto const& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("link_rules.json.damaged-"))
            copies.push_back(entry.path());
    }
    return copies;
}

TEST(LinkRulesStore, ChangesAreWrittenAndReadBackWithANewFileForItsOwnerOnly)
{
    test::TempDir data;
    auto const file = link_rules_file(data.path());
    // Reading before the first write yields default rules.
    EXPECT_EQ(read_link_rules(file).rules, LinkRules {});
    auto changed = change_link_rules(file, [](LinkRules& rules) {
        rules.cleaning.strip_tracking = true;
        return append(rules, "example.org");
    });
    ASSERT_TRUE(changed) << changed.error();
    auto read = read_link_rules(file);
    EXPECT_EQ(read.problem, std::nullopt);
    EXPECT_EQ(read.rules, *changed);
    // The callback never touched unwrap, so its default of true has to survive the round trip
    // beside the changed flag.
    EXPECT_TRUE(read.rules.cleaning.unwrap);
    EXPECT_TRUE(read.rules.cleaning.strip_tracking);
    // The mask drops the set-id and sticky bits, leaving the nine permission bits to compare with
    // 0600.
    EXPECT_EQ(
        fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // A failed change writes nothing.
    auto refused = change_link_rules(file, [](LinkRules& rules) -> Result<void> {
        // Clearing the rules before failing makes a stray write visible: the file would then hold
        // no rule instead of one.
        rules.rules.clear();
        return fail("No such rule: 9");
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "No such rule: 9");
    EXPECT_EQ(read_link_rules(file).rules.rules.size(), 1u);
}

TEST(LinkRulesStore, ADamagedFileIsReadAsFarAsItCanBeAndKeptAsideBeforeItIsWritten)
{
    test::TempDir data;
    // Of four entries the host that is a number and the bare string are unreadable, hence "2
    // rules". The first entry has no id and is given rule-1. The unknown key "later" adds nothing
    // to the count.
    auto const file = data.write("link_rules.json",
        R"({"rules": [{"host": "a.example", "profile": {"path": "/a", "browser": "firefox", "name": "A"}},
                      {"host": 7}, "nonsense",
                      {"id": "b", "host": "b.example", "private": true, "profile": {"path": "/b", "browser": "chromium"}}],
            "cleaning": {"unwrap": false}, "later": "kept out"})");
    auto read = read_link_rules(file);
    EXPECT_EQ(read.problem, "2 rules cannot be read");
    ASSERT_EQ(read.rules.rules.size(), 2u);
    EXPECT_EQ(read.rules.rules[0].id, "rule-1");
    EXPECT_EQ(read.rules.rules[1].id, "b");
    EXPECT_TRUE(read.rules.rules[1].private_window);
    EXPECT_FALSE(read.rules.cleaning.unwrap);
    // Taken before the change, so the copy can be compared with the damaged bytes, unreadable
    // entries included.
    auto const damaged = test::read_file(file);

    ASSERT_TRUE(change_link_rules(file, [](LinkRules& rules) { return append(rules, "c.example"); }));
    auto copies = damaged_copies(data.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(test::read_file(copies[0]), damaged);
    auto after = read_link_rules(file);
    EXPECT_EQ(after.problem, std::nullopt);
    // Two rules survived the damage and one was appended. The id given while reading is now stored
    // with its rule.
    EXPECT_EQ(after.rules.rules.size(), 3u);
    EXPECT_EQ(after.rules.rules[0].id, "rule-1");

    // Not JSON at all: nothing is read, and the bytes are kept before anything is written.
    data.write("link_rules.json", "{\"rules\": [");
    EXPECT_EQ(read_link_rules(file).problem, "it is not a JSON object");
    ASSERT_TRUE(change_link_rules(file, [](LinkRules& rules) { return append(rules, "d.example"); }));
    // The copy from the first damage is still there, so a second one must not overwrite it.
    EXPECT_EQ(damaged_copies(data.path()).size(), 2u);
}

TEST(LinkRulesStore, WhatCannotBeReadAtAllIsNeverReplaced)
{
    test::TempDir data;
    // A folder in the file's place cannot be read or set aside as damaged text, so the change has
    // to fail and leave it there.
    auto const file = data.mkdir("link_rules.json");
    auto changed = change_link_rules(file, [](LinkRules& rules) { return append(rules, "a.example"); });
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error(), "Failed to save the link rules: not a regular file");
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(LinkRulesStore, ADotfileBehindALinkIsWrittenThroughIt)
{
    test::TempDir home;
    auto const target = home.write("dotfiles/link_rules.json", "{}");
    // Group read makes the mode 0640, which differs from the 0600 of a new file and so shows that
    // an existing mode is kept.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The link text is resolved from the link's own folder, data/pellora, so two steps up lead
    // back to home.
    auto const file = home.symlink("../../dotfiles/link_rules.json", "data/pellora/link_rules.json");
    ASSERT_TRUE(change_link_rules(file, [](LinkRules& rules) { return append(rules, "a.example"); }));
    EXPECT_TRUE(fs::is_symlink(file));
    // Read through the target, not the link, to show where the write landed.
    EXPECT_EQ(read_link_rules(target).rules.rules.size(), 1u);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(LinkRulesStore, TwoProcessesAddingRulesAtOnceLoseNone)
{
    test::TempDir data;
    auto const file = link_rules_file(data.path());
    constexpr int kEach = 40;
    // Gives every rule its own host, child0.example to parent39.example, and stops at the first
    // change that fails.
    auto const add = [&](std::string const& who) {
        for (int i = 0; i < kEach; ++i) {
            if (!change_link_rules(file,
                    [&](LinkRules& rules) { return append(rules, who + std::to_string(i) + ".example"); }))
                return false;
        }
        return true;
    };
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    // _exit skips destructors and exit handlers, so the child does not tear down the objects it
    // shares by copy with the parent or report test results.
    if (child == 0)
        _exit(add("child") ? 0 : 1);
    // An EXPECT, because leaving the test here would skip waitpid and the child would not be
    // collected.
    EXPECT_TRUE(add("parent"));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto const read = read_link_rules(file);
    EXPECT_EQ(read.problem, std::nullopt);
    // 40 from each process make 80. If one process wrote back rules it had read before the other's
    // write, the sum would be lower.
    EXPECT_EQ(read.rules.rules.size(), 2u * kEach);
}

} // namespace
} // namespace pellora
