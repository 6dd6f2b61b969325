// tests/support/temp_dir.h: a fresh folder per test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pellora::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(TempDir const&) = delete;
    TempDir& operator=(TempDir const&) = delete;

    [[nodiscard]] std::filesystem::path const& path() const { return m_path; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view relative) const
    {
        return m_path / relative;
    }

    // Writes a file (creating its folders) and returns its path.
    std::filesystem::path write(std::string_view relative, std::string_view content = {}) const;
    // Creates a folder with its parents and returns its path.
    std::filesystem::path mkdir(std::string_view relative) const;
    // Creates a symbolic link at `relative` pointing to `target` and returns the link's path.
    std::filesystem::path symlink(std::filesystem::path const& target, std::string_view relative) const;

private:
    std::filesystem::path m_path;
};

// Reads a whole file; empty when it cannot be read.
[[nodiscard]] std::string read_file(std::filesystem::path const& path);

// Makes `depth` nested folders "d" in `top`, each holding a one-byte file "file" and a link "link" to
// `outside`, with at most two descriptors open at a time (the deepest paths are longer than any path the
// system accepts). False when a step failed.
[[nodiscard]] bool make_deep_tree(
    std::filesystem::path const& top, int depth, std::filesystem::path const& outside);

// How many folders "d" are nested in `top`, counted through handles.
[[nodiscard]] int deep_tree_depth(std::filesystem::path const& top);

} // namespace pellora::test
