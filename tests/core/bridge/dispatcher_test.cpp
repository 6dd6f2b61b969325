/*
 * Tests how the dispatcher turns a command name and JSON arguments into a prepared call, and what
 * running that call answers. Most of it uses a small table of test commands in place of the
 * default one, covering unknown names, argument decoding, path checks and a worker that throws
 * while holding a lock. The CommandTable tests then look at the real table: unique names, the
 * thread of each command and the argument keys it accepts. Preparing and running are separate
 * steps, so some tests stop after the first.
 */
#include "core/bridge/dispatcher.h"

#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/bridge/commands/discovery.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// A table of test commands beside the real ones, to reach the dispatcher's own behaviour.
std::vector<CommandSpec> const& test_table()
{
    using arg::named;
    // The two echo commands have the same body and differ only in the kind of path argument, so a
    // difference in their replies comes from the argument handling alone.
    static std::vector<CommandSpec> const table = {
        command(
            "echo_path", RunsOn::Main, [](fs::path const& path) { return path; },
            named<arg::ResolvedFolder>("path")),
        command(
            "echo_as_given", RunsOn::Main, [](fs::path const& path) { return path; },
            named<arg::FolderAsGiven>("path")),
        command("fail_inside_lock", RunsOn::Worker,
            [](Context& context) {
                // The store is changed before the throw, so the exception leaves the lock with a
                // half-made change behind it. The return type is spelled out because a body that
                // only throws would be deduced as void.
                return context.state.sources.with([](ProfileSourceStore& store) -> json {
                    store.sources.push_back("half written");
                    throw std::runtime_error("disk on fire");
                });
            }),
        command("list_sources", RunsOn::Main, commands::list_sources),
    };
    return table;
}

struct DispatcherTest : ::testing::Test {
    test::TempDir root;
    fs::path home = root.mkdir("home");
    AppState state;
    // The second argument replaces the command table; without it, as in the last test, the real
    // commands are used.
    Dispatcher dispatcher { Context { state, test::folders_in(home) }, test_table() };

    // Does not look at runs_on, so Worker and Main commands take the same route here. The null
    // default serves commands without arguments.
    Result<json> call(std::string const& name, json const& args = nullptr)
    {
        auto prepared = dispatcher.prepare(name, args);
        if (!prepared)
            return fail(prepared.error());
        return run_call(*prepared);
    }
};

TEST_F(DispatcherTest, UnknownCommandsAreRefusedByExactName)
{
    EXPECT_EQ(call("no_such_command").error(), "Unknown command: no_such_command");
    // The same letters as an existing command in capitals: names are matched case-sensitively.
    EXPECT_EQ(call("LIST_SOURCES").error(), "Unknown command: LIST_SOURCES");
}

TEST_F(DispatcherTest, PathChecksPassTheResolvedPathOrTheTextAsGiven)
{
    auto real = root.mkdir("home/real");
    root.symlink(real, "home/link");
    auto const link = (home / "link").string();
    // With home/link pointing to home/real, ResolvedFolder hands the body home/real, and
    // FolderAsGiven hands it home/link.
    EXPECT_EQ(call("echo_path", { { "path", link } }).value(), real.string());
    EXPECT_EQ(call("echo_as_given", { { "path", link } }).value(), link);
    EXPECT_EQ(call("echo_path", { { "path", "/" } }).error(),
        "Path must be within home directory or mounted volumes");
}

TEST_F(DispatcherTest, ArgumentsAreDecodedBeforeThePathCheck)
{
    // A number is neither a text nor a path within home; the reply names the type error, which
    // shows that decoding comes first.
    EXPECT_EQ(call("echo_path", { { "path", 7 } }).error(),
        "Invalid arguments for command echo_path: key path must be a text");
}

TEST_F(DispatcherTest, AWorkerThatEndsAbnormallyBreaksTheLockItHeld)
{
    auto prepared = dispatcher.prepare("fail_inside_lock", nullptr);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->runs_on, RunsOn::Worker);
    // The exception does not escape run_call: its text becomes the error of the Result, behind a
    // fixed prefix.
    EXPECT_EQ(run_call(*prepared).error(), "Task join error: disk on fire");
    // Every later user of the lock is refused, and sees nothing of the half-made change.
    EXPECT_EQ(call("list_sources").error(), "poisoned lock: another task failed inside");
    EXPECT_TRUE(state.sources.poisoned());
}

TEST(CommandTable, NamesEachCommandOnceWithItsThread)
{
    std::set<std::string_view> workers, names;
    for (auto const& spec : command_table()) {
        names.insert(spec.name);
        if (spec.runs_on == RunsOn::Worker)
            workers.insert(spec.name);
    }
    // The set drops repeats, so the sizes agree only if no name occurs twice.
    EXPECT_EQ(names.size(), command_table().size());
    // Work that reads many folders, copies or deletes a profile never holds the window.
    EXPECT_EQ(workers,
        (std::set<std::string_view> { "list_all_source_profiles", "list_profile_settings", "scan_ports",
            "measure_profile_size", "open_url", "clone_profile", "check_running_profiles", "delete_profile",
            "delete_source_profiles", "deletion_refusals" }));
}

TEST(CommandTable, DeleteProfileTakesIdAndLaunchProfileTakesProfileId)
{
    test::TempDir home;
    AppState state;
    Dispatcher dispatcher(Context { state, test::folders_in(home.path()) });
    // Only prepare is called, so no profile is deleted or launched.
    EXPECT_EQ(dispatcher.prepare("delete_profile", { { "profileId", "x" } }).error(),
        "Invalid arguments for command delete_profile: missing required key id");
    EXPECT_TRUE(dispatcher.prepare("launch_profile", { { "profileId", "x" } }));
    // A negative pid is refused instead of wrapping round to a large unsigned number: -1 would
    // become 4294967295.
    EXPECT_EQ(dispatcher.prepare("kill_port", { { "pid", -1 } }).error(),
        "Invalid arguments for command kill_port: key pid must be an unsigned 32-bit integer");
}

} // namespace
} // namespace pellora
