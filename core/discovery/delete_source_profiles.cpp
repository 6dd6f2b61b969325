#include "core/discovery/delete_source_profiles.h"

#include <memory>

#include "core/deletion_rules.h"
#include "core/discovery/browser_lists.h"
#include "core/discovery/profile_in_use.h"
#include "core/discovery/running_marks.h"
#include "core/files/path_within.h"
#include "core/files/remove_tree.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// A folder that passed every check, and what its browser's lists lose with it.
struct Deletable {
    fs::path canonical;
    std::optional<BrowserListEdit> lists;
};

// The running browsers, looked at once for all paths of a call, and only when a path gets that far.
class Running {
public:
    explicit Running(AppFolders const& folders)
        : m_folders(folders)
    {
    }
    RunningProfiles const& get()
    {
        if (!m_running)
            m_running = std::make_unique<RunningProfiles>(
                platform::list_processes(), native_running_context(m_folders));
        return *m_running;
    }

private:
    AppFolders const& m_folders;
    std::unique_ptr<RunningProfiles> m_running;
};

// The folder the path names when it may be deleted now, or the message why not.
tl::expected<Deletable, std::string> check_one(
    std::string const& path, DeletionScope const& scope, AppFolders const& folders, Running& running)
{
    using tl::unexpected;
    std::error_code ec;
    auto const status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return unexpected("Path does not exist: " + path);
    if (!fs::is_directory(status))
        return unexpected("Not a directory: " + path);
    auto const canonical = fs::canonical(path, ec);
    if (ec)
        return unexpected("Failed to resolve '" + path + "': " + error_text(ec));
    // An import or clone being copied into the library: deleting it would have the copy report success
    // with part of the files.
    if (within_hidden_folder_of(canonical, scope.profiles_base))
        return unexpected("Refused to delete (a copy in progress): " + path);
    switch (deletion_refusal(canonical, scope)) {
    case Refusal::HomeNotAUserFolder:
        return unexpected("Refused to delete (" + home_refusal_text(scope.home) + "): " + path);
    case Refusal::OutsideSafeFolders:
        return unexpected("Refused to delete (outside safe dirs): " + path);
    case Refusal::None:
        break;
    }
    // A folder its browser lists is only deleted when the lists can lose it too.
    auto lists = plan_browser_list_edit(canonical, folders);
    if (!lists)
        return unexpected("Refused to delete " + path + ": " + lists.error());
    if (auto refusal = in_use_refusal(canonical, path, *lists, running.get(), folders))
        return unexpected(std::move(*refusal));
    return Deletable { canonical, std::move(*lists) };
}

// The message for one path, or none when its folder was deleted.
std::optional<std::string> delete_one(std::string const& path, DeletionScope const& scope,
    AppFolders const& folders, Running& running, RemoveProgress const& progress)
{
    auto deletable = check_one(path, scope, folders, running);
    if (!deletable)
        return std::move(deletable.error());
    auto removed = remove_tree(deletable->canonical, progress);
    if (!removed && removed.error().refused)
        return "Refused to delete (" + removed.error().text + "): " + path;
    if (!removed)
        return "Failed to delete '" + path + "': " + removed.error().text;
    if (deletable->lists) {
        if (auto edited = apply_browser_list_edit(*deletable->lists); !edited)
            return "Deleted " + path + ", but its browser may list it again: " + edited.error();
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> delete_source_profiles_impl(std::vector<std::string> const& paths,
    AppFolders const& folders, std::vector<fs::path> const& volume_roots, DeletionReport const& report)
{
    auto const scope = deletion_scope(folders, volume_roots);
    Running running(folders);
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (report.folder)
            report.folder(i);
        if (auto message = delete_one(paths[i], scope, folders, running, report.entries))
            messages.push_back(std::move(*message));
    }
    return messages;
}

std::vector<std::string> deletion_refusals_impl(std::vector<std::string> const& paths,
    AppFolders const& folders, std::vector<fs::path> const& volume_roots)
{
    auto const scope = deletion_scope(folders, volume_roots);
    Running running(folders);
    std::vector<std::string> messages;
    for (auto const& path : paths) {
        if (auto checked = check_one(path, scope, folders, running); !checked)
            messages.push_back(std::move(checked.error()));
    }
    return messages;
}

} // namespace pellora
