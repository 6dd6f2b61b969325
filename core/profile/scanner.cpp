#include "core/profile/scanner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>

#include "core/files/path_checks.h"
#include "core/files/whole_file.h"
#include "core/log.h"
#include "core/profile/metadata_file.h"
#include "core/profile/running_profiles.h"
#include "core/text.h"
#include "platform/process_table.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr char kLogTarget[] = "profile_core::scanner";

// Folders a Chrome-style browser keeps beside its profiles.
constexpr std::array<std::string_view, 12> kServiceFolders
    = { "pnacl", "Crashpad", "Crowd Deny", "MEIPreload", "SafetyTips", "ZxcvbnData", "ShaderCache",
          "hyphen-data", "WidevineCdm", "GrShaderCache", "FileTypePolicies", "SSLErrorAssistant" };

// The trimmed content of the folder's ".profile-name", or none when it is missing, unreadable, not
// UTF-8 or blank.
std::optional<std::string> display_name(fs::path const& folder)
{
    auto content = read_text_file(folder / ".profile-name", Links::Refuse);
    if (!content)
        return std::nullopt;
    auto const name = trim(*content);
    if (name.empty())
        return std::nullopt;
    // The trimmed view points into content, which ends with this function, so the name is copied.
    return std::string(name);
}

// Whether a real folder inside a Chrome-style data folder is one of its profiles.
bool is_chrome_profile_folder(fs::path const& path)
{
    if (path_exists(path / "Preferences"))
        return true;
    // Accepted by name alone, so a folder still without "Preferences" counts. The space in the
    // prefix matters: "Profile 2" passes, "Profiles" does not.
    auto const name = path.filename().native();
    if (name == "Default" || name.starts_with("Profile "))
        return true;
    // Lets in a folder of any other name, such as "Work", that carries the metadata file.
    return path_exists(path / ".profile-meta.json");
}

void log_skipped_link(fs::path const& path)
{
    log::get(kLogTarget)->debug("[profile-core] Skipping symlink: {}", path_text(path));
}

// The steady clock keeps changes of the system time out of the figure. Fractions are cut: 1.9 ms
// is reported as 1.
long long elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
        .count();
}

} // namespace

bool is_native_chrome_directory(fs::path const& path) { return path_exists(path / "Local State"); }

bool is_valid_profile(fs::path const& path, bool chrome_style)
{
    if (!is_folder(path))
        return false;
    std::error_code ec;
    // symlink_status looks at the entry itself; status would follow the link and report its
    // target.
    auto own = fs::symlink_status(path, ec);
    if (!ec && fs::is_symlink(own)) {
        log_skipped_link(path);
        return false;
    }
    return !chrome_style || is_chrome_profile_folder(path);
}

Result<std::vector<std::string>> scan_profiles(fs::path const& base)
{
    bool const chrome_style = is_native_chrome_directory(base);
    std::error_code ec;
    fs::directory_iterator it(base, ec);
    if (ec)
        return fail("Failed to read directory: " + error_text(ec));
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        auto const& path = it->path();
        // The listing gives each entry's type: only links and entries of unknown type need a look of their
        // own. These are is_valid_profile's rules.
        std::error_code type_ec;
        // is_symlink describes the entry, while is_directory follows a link. A link to a folder
        // therefore gets past the next test and is logged further down; links to files and broken
        // links drop out silently.
        bool const link = it->is_symlink(type_ec);
        if (!it->is_directory(type_ec))
            continue;
        auto const name = path.filename().native();
        // A name that is not UTF-8 skips the name rules but still reaches the link test, so such a
        // link is logged; the name itself is never added.
        bool const text = is_valid_utf8(name);
        if (text) {
            if (!name.empty() && name.front() == '.')
                continue;
            if (chrome_style && std::ranges::find(kServiceFolders, name) != kServiceFolders.end())
                continue;
        }
        // Placed after the name rules so that hidden and service entries are not logged.
        if (link) {
            log_skipped_link(path);
            continue;
        }
        if (chrome_style && !is_chrome_profile_folder(path))
            continue;
        if (text)
            names.push_back(name);
    }
    // Byte order puts "Profile 10" before "Profile 2".
    std::stable_sort(names.begin(), names.end());
    return names;
}

Result<std::vector<ProfileInfo>> scan_profiles_with_metadata(fs::path const& base)
{
    using clock = std::chrono::steady_clock;
    auto logger = log::get(kLogTarget);
    auto const total_start = clock::now();
    auto step_start = total_start;

    auto names = scan_profiles(base);
    if (!names)
        return fail(names.error());
    logger->debug("[PERF] step1 scan_names: {}ms ({} profiles)", elapsed_ms(step_start), names->size());

    step_start = clock::now();
    std::vector<ProfileInfo> infos;
    infos.reserve(names->size());
    for (auto const& name : *names) {
        ProfileInfo info;
        info.path = base / name;
        info.metadata = read_profile_metadata_in(info.path).value_or(ProfileMetadata {});
        // Only the label changes; info.path keeps the real folder name.
        info.name = display_name(info.path).value_or(name);
        infos.push_back(std::move(info));
    }
    logger->debug("[PERF] step2 read_metadata: {}ms", elapsed_ms(step_start));

    step_start = clock::now();
    // No RunningContext is passed, so "-P Work", or a --profile-directory without --user-data-dir,
    // adds no path here; such a profile can still be recognised by its lock link.
    RunningProfiles const running(platform::list_processes());
    // One object serves all the profiles, so those under the same data folder share its cached
    // lock answer.
    for (auto& info : infos)
        info.is_running = running.contains(info.path.native());
    logger->debug("[PERF] step3 batch_running: {}ms", elapsed_ms(step_start));

    logger->debug("[PERF] scan_profiles_with_metadata TOTAL: {}ms ({} profiles)", elapsed_ms(total_start),
        names->size());
    return infos;
}

} // namespace pellora
