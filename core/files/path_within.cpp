#include "core/files/path_within.h"

namespace pellora {

namespace {

std::vector<std::filesystem::path> components(std::filesystem::path const& path)
{
    std::vector<std::filesystem::path> parts;
    for (auto const& part : path) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// Number of components `path` has beyond `base`, or -1 when it does not lie inside it.
long depth_below(std::filesystem::path const& path, std::filesystem::path const& base)
{
    auto const p = components(path);
    auto const b = components(base);
    if (b.size() > p.size())
        return -1;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (p[i] != b[i])
            return -1;
    }
    return static_cast<long>(p.size() - b.size());
}

} // namespace

bool is_within(std::filesystem::path const& path, std::filesystem::path const& base)
{
    return depth_below(path, base) >= 0;
}

bool is_strictly_below(std::filesystem::path const& path, std::filesystem::path const& base)
{
    return depth_below(path, base) > 0;
}

bool within_folder(std::filesystem::path const& canonical, std::filesystem::path const& folder)
{
    if (is_within(canonical, folder))
        return true;
    std::error_code ec;
    auto resolved = std::filesystem::canonical(folder, ec);
    return !ec && is_within(canonical, resolved);
}

bool within_home_or_volumes(std::filesystem::path const& canonical,
    std::optional<std::filesystem::path> const& home, std::vector<std::filesystem::path> const& volume_roots)
{
    if (home && within_folder(canonical, *home))
        return true;
    for (auto const& root : volume_roots) {
        if (is_within(canonical, root))
            return true;
    }
    return false;
}

bool within_hidden_folder_of(std::filesystem::path const& canonical, std::filesystem::path const& base)
{
    auto const hidden_below = [&](std::filesystem::path const& folder) {
        if (depth_below(canonical, folder) <= 0)
            return false;
        auto const name = components(canonical)[components(folder).size()].string();
        return name.starts_with('.');
    };
    if (hidden_below(base))
        return true;
    // A canonical path has no "." or ".." in it: without a hidden name anywhere it lies in no hidden
    // folder, wherever the base resolves to, and the base need not be resolved.
    bool any_hidden = false;
    for (auto const& part : canonical)
        any_hidden = any_hidden || part.native().starts_with('.');
    if (!any_hidden)
        return false;
    std::error_code ec;
    auto resolved = std::filesystem::canonical(base, ec);
    return !ec && hidden_below(resolved);
}

} // namespace pellora
