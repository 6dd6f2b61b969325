#include "core/files/folder_walk.h"

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "core/files/folder_size.h"
#include "platform/unique_fd.h"
#include "tests/support/core_app.h"
#include "tests/support/memory_cap.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Deeper than any archive or tool ever needs, and deep enough that a whole path kept per level (twice the
// depth in bytes, times the depth) would take gigabytes.
constexpr int kLevels = 20000;
// What the work may allocate on top of what the process already holds. A walk that keeps a constant per
// level needs a few megabytes for this tree.
constexpr std::size_t kCap = std::size_t { 64 } << 20;

std::string error_or(Result<json> const& result, std::string const& otherwise)
{
    return result ? otherwise : result.error();
}

struct DeepTree : ::testing::Test {
    test::TempDir home;
    test::CoreApp app { home.path() };

    // A library profile holding the chain of folders "d" (a one-byte file and a link out at each level).
    json deep_profile()
    {
        auto created = app.call("create_profile", { { "browser", "chromium" }, { "name", "Deep" } });
        EXPECT_TRUE(created) << created.error();
        auto const path = fs::path((*created)["path"].get<std::string>());
        EXPECT_TRUE(test::make_deep_tree(path, kLevels, home / "outside"));
        return *created;
    }
};

TEST_F(DeepTree, SizesItWithinABoundOfMemory)
{
    auto const top = home.mkdir("deep");
    home.write("outside/big", std::string(4096, 'x'));
    ASSERT_TRUE(test::make_deep_tree(top, kLevels, home / "outside"));
    auto const answer = test::run_with_memory_cap(kCap, [&] {
        std::atomic<bool> const stop { false };
        auto measured = measure_folder_size(top, stop);
        if (!measured || !*measured)
            return std::string("not measured");
        return std::to_string(**measured) + " " + std::to_string(dir_size_bytes(top));
    });
    // One byte per level; the links add nothing.
    EXPECT_EQ(answer, "20000 20000");
}

TEST_F(DeepTree, DeletesALibraryProfileHoldingItWithinABoundOfMemory)
{
    auto const by_id = deep_profile();
    auto const by_path = deep_profile();
    home.write("outside/precious", "keep me");
    auto const answer = test::run_with_memory_cap(kCap, [&] {
        return error_or(app.call("delete_profile", { { "id", by_id["id"] } }), "deleted") + " / "
            + error_or(app.call("delete_source_profiles", { { "paths", json::array({ by_path["path"] }) } }),
                "deleted");
    });
    EXPECT_EQ(answer, "deleted / deleted");
    EXPECT_FALSE(fs::exists(by_id["path"].get<std::string>()));
    EXPECT_FALSE(fs::exists(by_path["path"].get<std::string>()));
    EXPECT_EQ(test::read_file(home / "outside/precious"), "keep me");
}

TEST_F(DeepTree, ImportsAndClonesItWithinABoundOfMemory)
{
    auto const source = home.mkdir("source");
    ASSERT_TRUE(test::make_deep_tree(source, kLevels, home / "outside"));
    auto const original = deep_profile();
    auto const answer = test::run_with_memory_cap(kCap, [&] {
        auto imported = app.call("import_profile",
            { { "sourcePath", source.string() }, { "browser", "chrome" }, { "name", "In" } });
        auto cloned = app.call("clone_profile", { { "id", original["id"] } });
        if (!imported || !cloned)
            return error_or(imported, "imported") + " / " + error_or(cloned, "cloned");
        return (*imported)["path"].get<std::string>() + "\n" + (*cloned)["path"].get<std::string>();
    });
    auto const newline = answer.find('\n');
    ASSERT_NE(newline, std::string::npos) << answer;
    EXPECT_EQ(test::deep_tree_depth(answer.substr(0, newline)), kLevels);
    EXPECT_EQ(test::deep_tree_depth(answer.substr(newline + 1)), kLevels);
}

TEST(FolderWalk, PassesByTheSubfoldersItIsToldToWithoutOpeningThem)
{
    test::TempDir root;
    root.write("top/a/keep", "1");
    root.write("top/a/cache/skip", "2");
    root.write("top/cache/deeper/skip", "3");
    root.write("top/b", "4");
    platform::UniqueFd top(::open((root / "top").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(top.valid());

    std::vector<std::string> seen;
    FolderVisitor visitor;
    visitor.file = [&](int, std::string const&, unsigned, WalkPath const& at) -> Result<void> {
        seen.push_back(fs::relative(at.path(), root / "top").string());
        return {};
    };
    // Only the cache folder inside "a" is passed by; the one at the top is walked.
    visitor.pass_by
        = [](std::string const& name, WalkPath const& at) { return name == "cache" && at.depth() == 1; };
    visitor.enter = [&](int, int, std::string const& name, WalkPath const&) -> Result<void> {
        seen.push_back("enter " + name);
        return {};
    };
    ASSERT_TRUE(walk_folder(top.get(), root / "top", visitor));
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
        (std::vector<std::string> {
            "a/keep", "b", "cache/deeper/skip", "enter a", "enter cache", "enter deeper" }));
}

} // namespace
} // namespace pellora
