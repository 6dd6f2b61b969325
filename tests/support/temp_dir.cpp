/*
 * Gives a test a fresh folder to fill and takes it away again, even when the test has locked parts
 * of it. It also builds and measures folder chains too deep for a path, going down one level at a
 * time from the handle of the folder above.
 */
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/remove_tree.h"
#include "platform/unique_fd.h"

namespace pellora::test {

namespace fs = std::filesystem;
using platform::UniqueFd;

TempDir::TempDir()
{
    // mkdtemp writes the chosen name over the X's, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "pellora-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // Resolved, so that paths built from it compare equal to ones the code under test has resolved
    // itself.
    m_path = fs::canonical(pattern);
}

TempDir::~TempDir()
{
    // Through handles: a tree deeper than any path the system accepts goes too, at a cost that does not
    // grow with the square of its depth.
    if (remove_tree(m_path))
        return;
    std::error_code ec;
    // Tests make folders unreadable or unwritable on purpose; give the owner its rights back, then again.
    for (auto it
         = fs::recursive_directory_iterator(m_path, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // The rights are set before the iterator advances, since advancing is what opens this
        // folder. Links are left out because chmod follows them and would change a folder outside
        // the tree.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            chmod(it->path().c_str(), 0700);
    }
    chmod(m_path.c_str(), 0700);
    if (!remove_tree(m_path))
        fs::remove_all(m_path, ec);
}

fs::path TempDir::write(std::string_view relative, std::string_view content) const
{
    auto file = m_path / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    return file;
}

fs::path TempDir::mkdir(std::string_view relative) const
{
    auto folder = m_path / relative;
    fs::create_directories(folder);
    return folder;
}

fs::path TempDir::symlink(fs::path const& target, std::string_view relative) const
{
    auto link = m_path / relative;
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
    return link;
}

std::string read_file(fs::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

bool make_deep_tree(fs::path const& top, int depth, fs::path const& outside)
{
    UniqueFd folder(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // With depth 2, `top` and `top/d` each get a file and a link, and `top/d/d` stays empty.
    for (int i = 0; folder.valid() && i < depth; ++i) {
        UniqueFd file(::openat(folder.get(), "file", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        if (!file.valid() || ::write(file.get(), "x", 1) != 1 || file.close() != 0)
            return false;
        (void)::symlinkat(outside.c_str(), folder.get(), "link");
        (void)::mkdirat(folder.get(), "d", 0755);
        // The result of mkdirat is not looked at: if there is no folder to open, `next` is
        // invalid, which ends the loop and makes the answer false.
        UniqueFd next(::openat(folder.get(), "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        folder.close();
        folder = std::move(next);
    }
    return folder.valid() && folder.close() == 0;
}

int deep_tree_depth(fs::path const& top)
{
    int depth = 0;
    UniqueFd folder(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (;;) {
        // O_NOFOLLOW ends the count at a link named "d", so only real folders are counted.
        UniqueFd next(::openat(folder.get(), "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        folder.close();
        if (!next.valid())
            return depth;
        folder = std::move(next);
        ++depth;
    }
}

} // namespace pellora::test
