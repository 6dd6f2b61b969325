/*
 * Checks that write_file_atomically swaps in the whole new content, settles the file's mode, and
 * leaves the old file in place when writing fails. Listing the folder after a write shows whether
 * a temporary file was left beside the target.
 */
#include "core/whole_file.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// The order of a directory listing is unspecified; the callers can compare it directly because
// they expect a single name.
std::vector<std::string> names_in(fs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(WriteFileAtomically, ReplacesTheWholeFile)
{
    test::TempDir dir;
    // Longer than the new text, so writing over it in place without truncating would leave a
    // visible tail.
    auto const file = dir.write("f.json", "old content that is longer");
    ASSERT_TRUE(write_file_atomically(file, "new"));
    EXPECT_EQ(test::read_file(file), "new");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string> { "f.json" });
}

TEST(WriteFileAtomically, KeepsTheFilesPermissionBitsOrMakesItOwnerOnly)
{
    test::TempDir dir;
    auto const file = dir.write("f.json", "old");
    auto mode = [&] {
        struct stat info { };
        EXPECT_EQ(stat(file.c_str(), &info), 0);
        // st_mode also carries the file type, which the mask drops to leave the nine permission
        // bits.
        return info.st_mode & 0777;
    };
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(write_file_atomically(file, "new"));
    EXPECT_EQ(mode(), 0640u);
    ASSERT_TRUE(write_file_atomically(file, "newer", FileAccess::OwnerOnly));
    EXPECT_EQ(mode(), 0600u);
}

TEST(WriteFileAtomically, AWriteThatFailsHalfwayLeavesTheOldFileAndNoTemporary)
{
    test::TempDir dir;
    auto const file = dir.write("f.json", "old");
    test::give_to_unprivileged(dir.path().string());
    // A file size limit makes the write stop part way, as a full disk would.
    auto const answer = test::run_unprivileged([&] {
        // Exceeding the limit raises this signal, which by default ends the process. Ignored, it
        // lets the write fail with EFBIG, whose text is expected below.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit { 4, 4 };
        setrlimit(RLIMIT_FSIZE, &limit);
        auto written = write_file_atomically(file, std::string(100, 'x'));
        return written ? std::string("written") : written.error();
    });
    EXPECT_EQ(answer, "File too large");
    EXPECT_EQ(test::read_file(file), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string> { "f.json" });
}

} // namespace
} // namespace pellora
