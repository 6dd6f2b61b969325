#include "core/managed/launch_with_record.h"

#include <limits>
#include <sys/stat.h>

#include "core/log.h"
#include "core/managed/firefox_proxy_prefs.h"
#include "core/managed/spawn_browser.h"
#include "core/profile/metadata_file.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

auto logger() { return log::get("pellora_lib::launch"); }

bool has_metadata_file(fs::path const& folder)
{
    struct stat info { };
    return ::lstat((folder / kMetadataFileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

Result<LaunchOutcome> launch_with_record(platform::BrowserTable const& browsers, LaunchCooldowns& cooldowns,
    fs::path const& folder, std::string const& key, RunningCheck const& is_running,
    LaunchOptions const& options)
{
    // The browser's command line, the cooldown and the running check take the folder as text.
    auto const path = path_text(folder);
    auto record = read_profile_metadata_in(folder);
    if (!record)
        return fail(record.error());

    LaunchRequest request;
    auto const url = options.url ? options.url : record->launch_url;
    if (url && !trim(*url).empty()) {
        auto checked = checked_web_address(trim(*url));
        if (!checked)
            return fail(checked.error());
        request.url = std::move(*checked);
    }
    auto proxy = proxy_from_record(*record);
    if (!proxy)
        return fail(proxy.error());
    request.proxy = std::move(*proxy);
    request.running = is_running && is_running(path);
    request.private_window = options.private_window;
    request.detach = options.detach;

    // A running Firefox keeps the preferences it started with; a new start reads user.js.
    if (key == "firefox" && !request.running) {
        if (auto applied = apply_firefox_proxy(path, request.proxy); !applied)
            return fail(applied.error());
    }
    bool const note = options.create_record || has_metadata_file(folder);
    if (auto started = spawn_browser(browsers, cooldowns, path, key, options.streams, request); !started)
        return fail(started.error());
    if (!note)
        return LaunchOutcome {};
    // Counted on the record as it is now, under its lock: a look saved since it was read above stays.
    auto saved = update_profile_metadata_in(folder, [](ProfileMetadata& now) {
        auto const count = now.launch_count.value_or(0);
        now.launch_count = count == std::numeric_limits<std::uint32_t>::max() ? count : count + 1;
        now.last_opened = rfc3339_now();
    });
    if (!saved) {
        logger()->warn("[LAUNCH] {} started, but its record was not saved: {}", path, saved.error());
        return LaunchOutcome { "The start was not recorded: " + saved.error() };
    }
    return LaunchOutcome {};
}

} // namespace pellora
