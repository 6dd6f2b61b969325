/*
 * Passes the window's requests about launchers and the jump list on to core/desktop, with the
 * desktop and folders from the Context. The two commands that take many profiles first pair their
 * lists of paths and names through listed(), and stop there if the lengths differ.
 */
#include "core/bridge/commands/desktop.h"

#include "core/desktop/jump_list.h"
#include "core/text.h"

namespace pellora::commands {

namespace {

// Pairs by index and keeps the order: paths [a, b] with names [x, y] give (a, x) and (b, y), while
// [a, b] with [x] fails. Two empty lists give an empty result, not a failure.
Result<std::vector<ListedProfile>> listed(
    std::vector<std::string> const& paths, std::vector<std::string> const& names)
{
    if (paths.size() != names.size())
        return fail("The paths and the names differ in number");
    std::vector<ListedProfile> profiles;
    for (std::size_t i = 0; i < paths.size(); ++i)
        profiles.emplace_back(paths[i], names[i]);
    return profiles;
}

} // namespace

std::vector<ProfileLauncher> list_profile_launchers(Context& context)
{
    return pellora::list_profile_launchers(context.link_desktop);
}

Result<ProfileLauncher> add_profile_launcher(Context& context, std::filesystem::path const& folder,
    std::string const& name, std::vector<std::string> const& icons)
{
    return pellora::add_profile_launcher(
        context.link_desktop, context.folders.profiles_base, folder, name, icons);
}

Result<void> remove_profile_launcher(Context& context, std::string const& id)
{
    return pellora::remove_profile_launcher(context.link_desktop, id);
}

Result<std::vector<ProfileLauncher>> sync_profile_launchers(
    Context& context, std::vector<std::string> const& paths, std::vector<std::string> const& names)
{
    auto profiles = listed(paths, names);
    if (!profiles)
        return fail(profiles.error());
    // A launcher records its folder resolved; the window lists folders as they were found.
    for (auto& [path, name] : *profiles) {
        // The error code keeps a path that cannot be resolved from throwing; it then stays as it
        // was sent and the other profiles are still synced.
        std::error_code ec;
        if (auto resolved = std::filesystem::weakly_canonical(path, ec); !ec)
            path = path_text(resolved);
    }
    return pellora::sync_profile_launchers(context.link_desktop, *profiles);
}

Result<bool> set_jump_list(
    Context& context, std::vector<std::string> const& paths, std::vector<std::string> const& names)
{
    auto profiles = listed(paths, names);
    if (!profiles)
        return fail(profiles.error());
    return sync_jump_list(context.link_desktop, context.folders.profiles_base, *profiles);
}

} // namespace pellora::commands
