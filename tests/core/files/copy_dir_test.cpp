#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/files/copy_dir.h"
#include "core/files/folder_size.h"
#include "platform/cloexec.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

void make_sparse(fs::path const& file, std::uint64_t size, std::string_view data_at_end = {})
{
    platform::UniqueFd fd(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(fd.valid());
    ASSERT_EQ(ftruncate(fd.get(), static_cast<off_t>(size)), 0);
    if (!data_at_end.empty()) {
        ASSERT_EQ(pwrite(fd.get(), data_at_end.data(), data_at_end.size(),
                      static_cast<off_t>(size - data_at_end.size())),
            static_cast<ssize_t>(data_at_end.size()));
    }
}

std::uint64_t allocated_bytes(fs::path const& file)
{
    struct stat info { };
    stat(file.c_str(), &info);
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
}

TEST(DirSizeBytes, AddsFileLengthsAndSkipsLinks)
{
    test::TempDir outside, tree;
    make_sparse(outside / "huge", 1ull << 30);
    tree.write("ten", "0123456789");
    tree.write("sub/deeper/five", "12345");
    tree.symlink(outside / "huge", "link-to-file");
    tree.symlink(outside.path(), "sub/link-to-folder");
    make_sparse(tree / "sparse", 3000);
    EXPECT_EQ(dir_size_bytes(tree.path()), 10u + 5u + 3000u);
    EXPECT_EQ(dir_size_bytes(tree / "missing"), 0u);
}

TEST(CopyDirRecursive, CopiesFoldersFilesAndPermissionBitsButNoLinks)
{
    test::TempDir source, target;
    source.write("Preferences", "{\"a\":1}");
    source.write("Default/Cache/data", std::string(3 << 20, 'x'));
    source.write("run.sh", "#!/bin/sh\n");
    chmod((source / "run.sh").c_str(), 0751);
    chmod((source / "Preferences").c_str(), 0600);
    source.symlink("/etc/passwd", "Default/link-out");
    source.symlink(source / "Default", "folder-link");
    source.mkdir("empty");

    auto const destination = target / "new/profile";
    auto copied = copy_dir_recursive(source.path(), destination);
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(test::read_file(destination / "Preferences"), "{\"a\":1}");
    EXPECT_EQ(test::read_file(destination / "Default/Cache/data"), std::string(3 << 20, 'x'));
    EXPECT_TRUE(fs::is_directory(destination / "empty"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination / "Default/link-out")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(destination / "folder-link")));
    struct stat info { };
    stat((destination / "run.sh").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0751u);
    stat((destination / "Preferences").c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(CopyDirRecursive, OverwritesExistingFilesAndKeepsHolesOfSparseFiles)
{
    test::TempDir source, target;
    make_sparse(source / "sparse", 1ull << 30, "tail");
    source.write("short", "new");
    target.write("short", "old and longer");
    ASSERT_TRUE(copy_dir_recursive(source.path(), target.path()));
    EXPECT_EQ(test::read_file(target / "short"), "new");
    EXPECT_EQ(fs::file_size(target / "sparse"), 1ull << 30);
    EXPECT_LT(allocated_bytes(target / "sparse"), 1u << 20);
    platform::UniqueFd fd(open((target / "sparse").c_str(), O_RDONLY | O_CLOEXEC));
    char tail[4] = {};
    EXPECT_EQ(pread(fd.get(), tail, 4, (1ll << 30) - 4), 4);
    EXPECT_EQ(std::string(tail, 4), "tail");
}

TEST(CopyDirRecursive, LeavesOutSocketsFifosAndDevicesWithoutOpeningThem)
{
    test::TempDir source, target;
    source.write("sub/kept", "data");
    // A FIFO without a writer would stall a copy that opened it to wait for one.
    ASSERT_EQ(mkfifo((source / "sub/pipe").c_str(), 0600), 0);
    // A socket cannot be opened at all ("No such device or address").
    auto fd = platform::open_socket(AF_UNIX, SOCK_STREAM);
    ASSERT_TRUE(fd);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    auto const socket_path = (source / "sub/socket").string();
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd->get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // /dev/zero's own numbers: a copy that read it would fill the disk. Only root may make it.
    bool const device = mknod((source / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;

    auto copied = copy_dir_recursive(source.path(), target / "copy");
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(test::read_file(target / "copy/sub/kept"), "data");
    for (auto const* left_out : { "sub/pipe", "sub/socket", "zero" }) {
        SCOPED_TRACE(left_out);
        EXPECT_FALSE(fs::exists(fs::symlink_status(target / "copy" / left_out)));
    }
    if (!device)
        GTEST_SKIP() << "this machine does not let the test make a device node: " << std::strerror(errno);
}

TEST(CopyDirRecursive, AFileThatCannotBeReadFailsTheCopyWithItsPath)
{
    test::TempDir dir;
    dir.write("source/a/secret", "x");
    ASSERT_EQ(chmod((dir / "source/a/secret").c_str(), 0), 0);
    test::give_to_unprivileged(dir.path().string());
    auto const answer = test::run_unprivileged([&] {
        auto copied = copy_dir_recursive(dir / "source", dir / "copy");
        return copied ? std::string("copied") : copied.error();
    });
    EXPECT_EQ(answer, (dir / "source/a/secret").string() + ": Permission denied");
}

TEST(CopyDirRecursive, CopiesAndSizesATreeFarDeeperThanTheDescriptorsAtHand)
{
    test::TempDir dir;
    dir.write("outside/precious", "keep me");
    auto const source = dir.mkdir("deep");
    auto const copy = dir / "copy";
    test::give_to_unprivileged(dir.path().string());
    auto answer = test::run_unprivileged([&]() -> std::string {
        if (!test::make_deep_tree(source, 2100, dir / "outside"))
            return "could not build the tree";
        // One descriptor per level would run out after a few dozen levels.
        rlimit const limit { 32, 32 };
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return "setrlimit failed";
        auto const size = dir_size_bytes(source);
        auto copied = copy_dir_recursive(source, copy);
        if (!copied)
            return copied.error();
        return std::to_string(size) + " bytes, " + std::to_string(test::deep_tree_depth(copy)) + " levels";
    });
    // One byte per level; the links are neither counted nor copied.
    EXPECT_EQ(answer, "2100 bytes, 2100 levels");
    platform::UniqueFd fd(open(copy.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info { };
    EXPECT_NE(fstatat(fd.get(), "link", &info, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(CopyDirRecursive, AMissingSourceFailsWithTheSystemText)
{
    test::TempDir target;
    auto copied = copy_dir_recursive(target / "missing", target / "copy");
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error(), "No such file or directory");
}

} // namespace
} // namespace pellora
