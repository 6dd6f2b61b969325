/*
 * Checks the TypeScript text generated from command tables. Small made-up tables pin down how each
 * kind of argument, record and reply is spelled and that clashing record names are refused; the
 * real table is then compared with the copy kept in the repository.
 */
#include "tools/typescript_interface.h"

#include <gtest/gtest.h>

#include "core/bridge/command_table.h"
#include "core/discovery/native_browser.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

// One plain, one optional and one list member; the list's element type is an enum that must get a
// type of its own in the output.
struct Entry {
    std::string name;
    std::optional<std::string> note;
    std::vector<NativeBrowser> browsers;
};

} // namespace

template <> struct RecordOf<Entry> {
    static constexpr std::string_view name = "Entry";
    // A member_when_set may be missing but is not null, hence `note?: string` below, while the
    // optional argument `port` becomes `port?: number | null`.
    static constexpr auto members = std::tuple { member("name", &Entry::name),
        member_when_set("note", &Entry::note), member("browsers", &Entry::browsers) };
};

namespace {

TEST(TypescriptInterface, DescribesArgumentsRecordsAndRepliesOfEveryKind)
{
    using namespace arg;
    std::vector<CommandSpec> const commands = {
        command(
            "demo", RunsOn::Main,
            [](std::filesystem::path const&, std::optional<std::uint16_t>,
                std::vector<std::string> const&) -> Result<std::optional<std::vector<Entry>>> { return {}; },
            named<ResolvedFolder>("folderPath"), named<OptionalPort>("port"), named<TextList>("names")),
        command("other", RunsOn::Worker, []() -> std::variant<Entry, bool> { return true; }),
    };
    // No arguments come out as `undefined` and a nullptr_t reply as `null`; the dot in the name
    // forces quotes around the key.
    std::vector<ShellCommand> const services = {
        { "shell.demo", ShellService::OpenUrl, {}, &shape_of<std::nullptr_t> },
    };
    auto text = typescript_interface(commands, services);
    ASSERT_TRUE(text) << text.error();
    // Drops whatever precedes the first export. The newline found stays in, matching the one that
    // opens the raw string.
    auto const body = text->substr(text->find("\nexport"));
    EXPECT_EQ(body, R"(
export type Entry = {
  name: string;
  note?: string;
  browsers: NativeBrowser[];
};

export type NativeBrowser =
  | 'chrome'
  | 'brave'
  | 'edge'
  | 'chromium'
  | 'arc'
  | 'firefox'
  | 'firefox-dev'
  | 'zen'
  | 'vivaldi'
  | 'opera'
  | 'chrome-beta'
  | 'chrome-dev'
  | 'brave-beta'
  | 'brave-nightly'
  | 'edge-beta'
  | 'edge-dev'
  | 'vivaldi-snapshot'
  | 'librewolf'
  | 'floorp'
  | 'waterfox'
  | 'unknown';

export interface CommandArgs {
  demo: { folderPath: string; port?: number | null; names: string[] };
  other: undefined;
  'shell.demo': undefined;
}

export interface CommandResults {
  demo: Entry[] | null;
  other: Entry | boolean;
  'shell.demo': null;
}

export type CommandName = keyof CommandArgs;
)");
}

TEST(TypescriptInterface, RefusesTwoDifferentRecordsOfOneName)
{
    std::vector<CommandSpec> const commands = {
        command("a", RunsOn::Main, []() { return Entry {}; }),
        command("b", RunsOn::Main, []() { return 1; }),
    };
    auto changed = commands;
    // Same name as the real Entry but without its members, so the two cannot share one exported
    // type.
    changed[1].result = [] { return Shape { .kind = Shape::Kind::Record, .name = "Entry" }; };
    auto text = typescript_interface(changed, {});
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "Two different records are named Entry");
}

// The interface builds from the copy in the repository: it must say what the table says now.
TEST(TypescriptInterface, TheInterfacesCopyIsUpToDate)
{
    auto const file = std::filesystem::path(PELLORA_SOURCE_DIR) / "ui/src/app/core/bridge-commands.ts";
    auto text = typescript_interface(command_table(), shell_commands());
    ASSERT_TRUE(text) << text.error();
    // Compared inside EXPECT_TRUE so that a mismatch prints the advice rather than both texts. A
    // missing file reads as empty and fails here too.
    EXPECT_TRUE(test::read_file(file) == *text)
        << file.string() << " is not what the command table describes; run "
        << "`cmake --build build --target bridge_types` and commit it";
}

} // namespace
} // namespace pellora
