#include "core/managed/profiles_base_dir.h"

#include "core/log.h"
#include "core/text.h"
#include "platform/app_dirs.h"

namespace pellora {

namespace fs = std::filesystem;

fs::path app_data_dir() { return platform::app_data_dir(platform::current_environment()); }

fs::path profiles_base_path() { return app_data_dir() / "profiles"; }

fs::path profiles_base_dir()
{
    auto base = profiles_base_path();
    std::error_code ec;
    (void)fs::status(base, ec);
    if (ec) {
        fs::create_directories(base, ec);
        if (ec)
            log::get("pellora_lib::profile_manager")
                ->warn("Failed to create profiles dir: {}", error_text(ec));
    }
    return base;
}

} // namespace pellora
