// Files that someone else put where Pellora reads: special files, endless files and JSON shaped to hurt.
// Every command runs in its own process under a time limit, so a hang or a crash fails the test instead
// of stopping the suite.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "tests/support/environment.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using namespace std::string_literals;

std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct HostileFiles : ::testing::Test {
    test::TempDir home;
    test::ScopedHome scoped { home.path().string() };
    fs::path data = home / ".local/share/pellora";
    fs::path base = data / "profiles";

    // The command's answer: its JSON result, or its error text; a hang or crash fails the test.
    std::string run(std::string const& command, json const& args = nullptr)
    {
        auto result = test::invoke(command, args.is_null() ? std::string() : args.dump(), 30s);
        EXPECT_FALSE(result.timed_out) << command << " did not finish";
        EXPECT_TRUE(result.status == 0 || result.status == 1) << command << " ended with " << result.status;
        if (result.status != 0)
            return result.err.substr(0, result.err.find('\n'));
        return result.out;
    }
};

TEST_F(HostileFiles, ProfileFilesThatAreNoSmallRegularFilesFallBackAtOnce)
{
    // Each profile's ".profile-meta.json" and ".profile-name" are of one hostile kind.
    struct Case {
        char const* folder;
        std::string metadata_error; // what reading the metadata answers
    };
    Case const cases[] = {
        { "fifo", "Failed to read metadata: not a regular file" },
        { "zero", "Failed to read metadata: not a regular file" },
        { "huge", "Failed to read metadata: larger than 1 MiB" },
        { "deep", "Failed to parse metadata: nesting deeper than 512 levels" },
        { "nul", "Failed to parse metadata: a NUL character at byte 22" },
    };
    home.mkdir(".local/share/pellora/profiles/fifo");
    home.mkdir(".local/share/pellora/profiles/zero");
    ASSERT_EQ(mkfifo((base / "fifo/.profile-meta.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((base / "fifo/.profile-name").c_str(), 0600), 0);
    home.symlink("/dev/zero", ".local/share/pellora/profiles/zero/.profile-meta.json");
    home.symlink("/dev/zero", ".local/share/pellora/profiles/zero/.profile-name");
    home.write(".local/share/pellora/profiles/huge/.profile-meta.json", std::string(2 << 20, ' ') + "{}");
    home.write(".local/share/pellora/profiles/huge/.profile-name", std::string(2 << 20, 'n'));
    home.write(".local/share/pellora/profiles/deep/.profile-meta.json",
        "{\"notes\": " + nested_arrays(60000) + ", \"browser\": \"firefox\"}");
    home.write(".local/share/pellora/profiles/nul/.profile-meta.json", "{\"browser\": \"firefox\"}\0junk"s);
    home.write(".local/share/pellora/profiles/good/.profile-meta.json", R"({"browser": "firefox"})");
    home.write(".local/share/pellora/profiles/good/.profile-name", "Good");
    home.write(".local/share/pellora/profile_sources.json",
        json { { "sources", json::array({ base.string() }) } }.dump());

    // The library lists every folder: the hostile ones under their folder names with the default record.
    auto const listed = json::parse(run("list_profiles"), nullptr, false);
    ASSERT_TRUE(listed.is_array());
    std::map<std::string, std::pair<std::string, std::string>> library;
    for (auto const& profile : listed)
        library[profile["id"]] = { profile["name"], profile["browser"] };
    EXPECT_EQ(library.size(), 6u);
    EXPECT_EQ(library["good"], (std::pair<std::string, std::string> { "Good", "firefox" }));

    // Discovery over the library as a source, and a scan of it, fall back in the same way.
    for (auto const& found :
        { run("list_all_source_profiles"), run("scan_custom_path", { { "path", base.string() } }) }) {
        auto const profiles = json::parse(found, nullptr, false);
        ASSERT_TRUE(profiles.is_array());
        std::map<std::string, std::string> named;
        for (auto const& profile : profiles) {
            if (profile["source"] == base.string())
                named[profile["name"]] = profile["browser"];
        }
        EXPECT_EQ(named["Good"], "firefox");
        for (auto const& c : cases)
            EXPECT_EQ(named[c.folder], "chrome") << c.folder;
    }

    for (auto const& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(library[c.folder], (std::pair<std::string, std::string> { c.folder, "chrome" }));
        EXPECT_EQ(run("get_profile_metadata_shared", { { "profilePath", (base / c.folder).string() } }),
            c.metadata_error);
    }
}

TEST_F(HostileFiles, JsonNestedBeyondTheLimitIsMalformedAndNothingCrashes)
{
    // Nested deeper than the stack allows for a recursive copy, followed by another member.
    home.write(".local/share/pellora/profile_sources.json",
        "{\"x\": " + nested_arrays(60000) + ", \"sources\": [\"" + home.path().string() + "\"]}");
    EXPECT_EQ(run("list_sources"), "[]\n");

    auto const deep_arguments = "{\"id\": \"x\", \"more\": " + nested_arrays(60000) + "}";
    auto const result = test::invoke("delete_profile", deep_arguments, 30s);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.starts_with("Invalid JSON arguments: "));
}

} // namespace
} // namespace pellora
