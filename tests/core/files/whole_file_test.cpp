/*
 * Tests replacing a file as a whole, reading a small regular file, and sweeping up temporaries
 * that interrupted writes left behind. Writing and sweeping meet in the temporary's name and lock:
 * the name tells which file it was meant for, and the lock tells whether its writer is still at
 * work. Several tests list the whole folder, so a leftover or a file removed by mistake shows up.
 */
#include "core/files/whole_file.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/unique_fd.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Hidden names are listed too, which is how a leftover temporary would show. The order is
// unspecified, so a caller expecting several names has to sort them.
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
    // The old text is longer than the new, so overwriting in place without cutting the file would
    // leave a tail of it.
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
        // The mask drops the file type bits that st_mode also carries.
        return info.st_mode & 0777;
    };
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(write_file_atomically(file, "new"));
    EXPECT_EQ(mode(), 0640u);
    // The file has mode 0640 at this point, so OwnerOnly has to win over keeping the old bits.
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
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with EFBIG, whose text is the expected answer.
        std::signal(SIGXFSZ, SIG_IGN);
        // Four of the 100 bytes fit, so the failure comes after part of the content could be
        // written.
        rlimit limit { 4, 4 };
        setrlimit(RLIMIT_FSIZE, &limit);
        auto written = write_file_atomically(file, std::string(100, 'x'));
        return written ? std::string("written") : written.error();
    });
    EXPECT_EQ(answer, "File too large");
    EXPECT_EQ(test::read_file(file), "old");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string> { "f.json" });
}

TEST(ReadSmallFile, ReadsOnlyRegularFilesUpToOneMebibyteWithoutWaiting)
{
    test::TempDir dir;
    auto const exact = dir.write("exact", std::string(kSmallFileCap, 'x'));
    auto const over = dir.write("over", std::string(kSmallFileCap + 1, 'x'));
    auto const plain = dir.write("plain", "text");
    // Opening a fifo to read normally waits for a writer, and there is none here, so a plain open
    // would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    dir.symlink("/dev/zero", "zero");
    dir.symlink(plain, "link");
    dir.symlink(dir / "fifo", "fifo-link");
    dir.mkdir("folder");

    struct Case {
        char const* name;
        Links links;
        std::string answer; // the content's length, or the error
    };
    // The cap itself is still allowed and one byte more is not. The same link gives the 4
    // characters of "text" when followed, and counts as no regular file when links are refused.
    Case const cases[] = {
        { "exact", Links::Refuse, std::to_string(kSmallFileCap) },
        { "over", Links::Follow, "larger than 1 MiB" },
        { "fifo", Links::Follow, "not a regular file" },
        { "fifo-link", Links::Follow, "not a regular file" },
        { "zero", Links::Follow, "not a regular file" },
        { "folder", Links::Follow, "not a regular file" },
        { "link", Links::Follow, "4" },
        { "link", Links::Refuse, "not a regular file" },
        { "missing", Links::Follow, "No such file or directory" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.links == Links::Follow ? " following links" : ""));
        auto read = read_small_file(dir / c.name, c.links);
        EXPECT_EQ(read ? std::to_string(read->size()) : read.error(), c.answer);
    }
}

TEST(SweepStaleTemporaries, RemovesOnlyOurOwnTemporariesWhoseWriterIsGone)
{
    test::TempDir dir;
    // The pattern is a dot, the target's name, a dot, twelve lower-case hex digits and ".tmp". For
    // the target ".hidden" that makes two dots at the start.
    auto const ours = ".data.json.0123456789ab.tmp";
    dir.write(ours, "half");
    dir.write("..hidden.0123456789ab.tmp", "half");
    auto const held = dir.write(".data.json.aaaaaaaaaaaa.tmp", "being written");
    // Apart from data.json itself, each name fails one condition: upper-case digits, too few
    // digits, a further ending, a target not asked for, a folder, and a symbolic link.
    std::vector<std::string> const others = { "data.json", ".data.json.0123456789AB.tmp",
        ".data.json.0123.tmp", ".data.json.0123456789ab.tmp.bak", ".other.json.0123456789ab.tmp",
        ".data.json.bbbbbbbbbbbb.tmp", ".data.json.cccccccccccc.tmp" };
    dir.write("data.json", "whole");
    for (auto const& name : others) {
        if (name.find("bbbb") != std::string::npos)
            dir.mkdir(name);
        else if (name.find("cccc") != std::string::npos)
            dir.symlink(dir / "data.json", name);
        else if (name != "data.json")
            dir.write(name, "not ours");
    }
    // A writer in another process holds the lock of its temporary until it is renamed.
    platform::UniqueFd writer(open(held.c_str(), O_RDONLY | O_CLOEXEC));
    // A flock lock belongs to the open file, not to the process, so the sweep's own open of this
    // file conflicts with it just as it would from another process.
    ASSERT_EQ(flock(writer.get(), LOCK_EX), 0);

    sweep_stale_temporaries(dir.path(), { "data.json", ".hidden" });
    writer.close();
    auto names = names_in(dir.path());
    std::sort(names.begin(), names.end());
    auto expected = others;
    // Of the ten names in the folder eight stay: the seven others and the one whose lock is held.
    expected.push_back(held.filename());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

} // namespace
} // namespace pellora
