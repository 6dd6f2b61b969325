#include "core/discovery/browser_list_file.h"

#include "core/files/whole_file.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

fs::path backup_path(fs::path const& file)
{
    auto name = file.filename();
    name += ".pellora-backup";
    return file.parent_path() / name;
}

Result<void> replace_browser_file(fs::path const& file, std::string_view original, std::string_view bytes)
{
    std::error_code ec;
    auto const target = fs::canonical(file, ec);
    if (ec)
        return fail(path_text(file) + ": " + error_text(ec));
    if (auto saved = write_file_atomically(backup_path(target), original, FileAccess::OwnerOnly); !saved)
        return fail(path_text(backup_path(target)) + ": " + saved.error());
    if (auto written = write_file_atomically(target, bytes); !written)
        return fail(path_text(target) + ": " + written.error());
    return {};
}

} // namespace pellora
