#include "core/discovery/delete_source_profiles.h"

#include "core/deletion_rules.h"
#include "core/path_within.h"
#include "core/remove_tree.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// The message for one path, or none when its folder was deleted.
std::optional<std::string> delete_one(
    std::string const& path, DeletionScope const& scope, RemoveProgress const& progress)
{
    std::error_code ec;
    auto const status = fs::status(path, ec);
    if (ec || status.type() == fs::file_type::not_found)
        return "Path does not exist: " + path;
    if (!fs::is_directory(status))
        return "Not a directory: " + path;
    auto const canonical = fs::canonical(path, ec);
    if (ec)
        return "Failed to resolve '" + path + "': " + error_text(ec);
    // An import or clone being copied into the library: deleting it would have the copy report success
    // with part of the files.
    if (within_hidden_folder_of(canonical, scope.profiles_base))
        return "Refused to delete (a copy in progress): " + path;
    switch (deletion_refusal(canonical, scope)) {
    case Refusal::HomeNotAUserFolder:
        return "Refused to delete (" + home_refusal_text(scope.home) + "): " + path;
    case Refusal::OutsideSafeFolders:
        return "Refused to delete (outside safe dirs): " + path;
    case Refusal::None:
        break;
    }
    auto removed = remove_tree(canonical, progress);
    if (!removed && removed.error().refused)
        return "Refused to delete (" + removed.error().text + "): " + path;
    if (!removed)
        return "Failed to delete '" + path + "': " + removed.error().text;
    return std::nullopt;
}

} // namespace

std::vector<std::string> delete_source_profiles_impl(std::vector<std::string> const& paths,
    AppFolders const& folders, std::vector<fs::path> const& volume_roots, DeletionReport const& report)
{
    auto const scope = deletion_scope(folders, volume_roots);
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (report.folder)
            report.folder(i);
        if (auto message = delete_one(paths[i], scope, report.entries))
            messages.push_back(std::move(*message));
    }
    return messages;
}

} // namespace pellora
