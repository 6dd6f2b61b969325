#include "core/bridge/startup.h"

#include <filesystem>
#include <vector>

#include "core/files/whole_file.h"
#include "core/managed/import_staging.h"
#include "core/managed/profile_files.h"
#include "core/profile/metadata_file.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// What a process that was killed half way leaves behind: temporaries of the sources file and of the
// library's profile files, and unfinished imports. Work of processes still running is left alone.
void sweep_leftovers(AppFolders const& folders)
{
    sweep_stale_temporaries(folders.data, { "profile_sources.json", "profile_settings.json" });
    std::vector<fs::path> libraries { folders.profiles_base };
    libraries.insert(libraries.end(), folders.snap_libraries.begin(), folders.snap_libraries.end());
    for (auto const& base : libraries) {
        sweep_stale_imports(base);
        std::error_code ec;
        for (fs::directory_iterator it(base, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                sweep_stale_temporaries(it->path(), { kMetadataFileName, kProfileNameFileName });
        }
    }
}

} // namespace

std::unique_ptr<AppState> load_app_state(AppFolders const& folders)
{
    sweep_leftovers(folders);
    auto state = std::make_unique<AppState>();
    // Read here, and again under the file's lock by every change, so other processes' changes are kept.
    (void)state->sources.with([&](ProfileSourceStore& store) {
        store = ProfileSourceStore::load(profile_sources_file(folders.data));
    });
    return state;
}

} // namespace pellora
