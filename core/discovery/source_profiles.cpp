#include "core/discovery/source_profiles.h"

#include "core/discovery/detect_all.h"
#include "core/discovery/scan_directory.h"
#include "core/log.h"
#include "core/path_within.h"
#include "core/text.h"
#include "platform/home.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<DetectedProfile> list_all_source_profiles_impl(std::vector<std::string> const& sources)
{
    auto result = detect_all();
    for (auto const& source : sources) {
        auto found = scan_directory(source, source);
        if (!found) {
            log::get("pellora_lib::profile_scanner")
                ->warn("Failed to scan source '{}': {}", source, found.error());
            continue;
        }
        result.insert(
            result.end(), std::make_move_iterator(found->begin()), std::make_move_iterator(found->end()));
    }
    return result;
}

Result<std::vector<DetectedProfile>> scan_custom_path_impl(
    std::string const& path, std::vector<fs::path> const& volume_roots)
{
    std::error_code ec;
    auto canonical = fs::canonical(path, ec);
    if (ec)
        return fail("Invalid path '" + path + "': " + error_text(ec));
    if (!fs::is_directory(canonical, ec))
        return fail("Not a directory: " + path);
    if (auto home = platform::home_dir(); home && !within_home_or_volumes(canonical, home, volume_roots))
        return fail("Cannot scan outside home directory or mounted volumes");
    auto const text = path_text(canonical);
    return scan_directory(text, text);
}

} // namespace pellora
