/*
 * Checks edit_user_file, which hands a file's current text to a callback and stores what the
 * callback returns. The file is reached through symbolic links, changed by someone else during the
 * callback, and edited by two processes at once. A callback may be called again on newer text, so
 * it has to build its result from what it is given each time.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/user_file.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// No value counts as empty text, so the first edit of a new file gives just the line; "a\n" with
// "b" gives "a\nb\n".
Result<std::optional<std::string>> appended(
    std::optional<std::string> const& current, std::string const& line)
{
    return std::optional(current.value_or("") + line + "\n");
}

TEST(UserFile, AFileBehindALinkIsWrittenThroughItAndKeepsItsMode)
{
    test::TempDir dir;
    auto const target = dir.write("dotfiles/list", "a\n");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    // A relative target is resolved from the folder that holds the link, here config. The chain
    // runs from config/list over config/link-to-link-target to dotfiles/list.
    dir.symlink("../dotfiles/list", "config/link-to-link-target");
    auto const link = dir.symlink("link-to-link-target", "config/list");

    auto edited = edit_user_file(link, [](auto const& current) { return appended(current, "b"); });
    ASSERT_TRUE(edited) << edited.error();
    // The value says whether the file was written: true here, false further down where the
    // callback returns the text it got.
    EXPECT_TRUE(*edited);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::read_file(target), "a\nb\n");
    EXPECT_EQ(
        fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Paths are compared by their text, so the ".." taken over from the link has to appear in the
    // expected path as well.
    EXPECT_EQ(write_target(link).value(), dir / "config/../dotfiles/list");

    // A link whose target is not there yet makes the target.
    auto const dangling = dir.symlink(dir / "elsewhere/new", "config/dangling");
    ASSERT_TRUE(edit_user_file(dangling, [](auto const& current) { return appended(current, "x"); }));
    EXPECT_EQ(test::read_file(dir / "elsewhere/new"), "x\n");
    EXPECT_TRUE(fs::is_symlink(dangling));

    // No change, no write.
    auto const before = fs::last_write_time(target);
    EXPECT_FALSE(edit_user_file(link, [](auto const& current) {
        return Result<std::optional<std::string>>(current);
    }).value());
    EXPECT_EQ(fs::last_write_time(target), before);
}

TEST(UserFile, WhatAnEditorWritesMeanwhileIsKeptAndTheChangeMadeAgainOnIt)
{
    test::TempDir dir;
    auto const file = dir.write("list", "mine\n");
    int calls = 0;
    auto edited = edit_user_file(file, [&](std::optional<std::string> const& current) {
        // The first time, an editor saves the file while the change is being made.
        if (++calls == 1)
            dir.write("list", "mine\nthe editor's\n");
        return appended(current, "ours");
    });
    ASSERT_TRUE(edited) << edited.error();
    // The first call saw only "mine", and its result was dropped because the file had changed by
    // then. The second saw the editor's line too and added "ours" after it.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(test::read_file(file), "mine\nthe editor's\nours\n");

    // An editor that never stops: the edit gives up and leaves the editor's last word.
    int rounds = 0;
    auto endless = edit_user_file(file, [&](std::optional<std::string> const& current) {
        // The number makes the text differ in each round, so each attempt finds the file changed.
        dir.write("list", "round " + std::to_string(++rounds) + "\n");
        return appended(current, "ours");
    });
    ASSERT_FALSE(endless);
    EXPECT_EQ(endless.error(), "it keeps changing");
    EXPECT_EQ(test::read_file(file), "round " + std::to_string(rounds) + "\n");
}

TEST(UserFile, TwoProcessesEditingAtOnceLoseNothing)
{
    test::TempDir dir;
    auto const file = dir / "list";
    constexpr int kEach = 60;
    auto const edits = [&](char const* who) {
        for (int i = 0; i < kEach; ++i) {
            if (!edit_user_file(
                    file, [&](auto const& current) { return appended(current, who + std::to_string(i)); }))
                return false;
        }
        return true;
    };
    pid_t const child = fork();
    ASSERT_GE(child, 0);
    // _exit runs no destructors, so the child does not tear down dir under the parent, nor does it
    // go on into the rest of the test.
    if (child == 0)
        _exit(edits("child ") ? 0 : 1);
    EXPECT_TRUE(edits("parent "));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto const text = test::read_file(file);
    // The exact count, 120 lines, also catches an edit that was applied twice.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * kEach);
    for (int i = 0; i < kEach; ++i) {
        // The newline ends the number, so "parent 1" is not found inside "parent 10".
        EXPECT_NE(text.find("parent " + std::to_string(i) + "\n"), std::string::npos);
        EXPECT_NE(text.find("child " + std::to_string(i) + "\n"), std::string::npos);
    }
}

} // namespace
} // namespace pellora
