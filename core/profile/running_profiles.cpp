#include "core/profile/running_profiles.h"

#include <algorithm>

#include "core/files/path_checks.h"
#include "core/profile/local_state.h"
#include "core/profile/profile_locks.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUserDataDir = "--user-data-dir=";
constexpr std::string_view kProfileDirectory = "--profile-directory=";

// Stored and queried paths both pass through here, which lets them compare as plain strings.
// "/a/b//" becomes "/a/b", while "/" keeps its one character. Bytes that are not UTF-8 are
// replaced just as path_text replaces them.
std::string without_trailing_slashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return is_valid_utf8(path) ? std::string(path) : lossy_utf8(path);
}

// Independent of the locale: bytes outside A to Z, including those of multi-byte characters, pass
// unchanged.
std::string ascii_lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

// "/usr/lib/firefox/firefox" gives "firefox". The view points into args and must not outlive it.
std::string_view executable_name(std::vector<std::string> const& args)
{
    if (args.empty())
        return {};
    std::string_view first = args.front();
    auto const slash = first.rfind('/');
    return slash == std::string_view::npos ? first : first.substr(slash + 1);
}

// The value of the first argument "<prefix><value>"; none without one. Chrome-style browsers take the
// first occurrence of a switch.
std::optional<std::string_view> switch_value(std::vector<std::string> const& args, std::string_view prefix)
{
    for (auto const& arg : args) {
        if (std::string_view(arg).starts_with(prefix))
            return std::string_view(arg).substr(prefix.size());
    }
    return std::nullopt;
}

// Helper processes (renderers, GPU, zygotes) carry --type= and never the profile's name.
bool is_chrome_helper(std::vector<std::string> const& args)
{
    return switch_value(args, "--type=").has_value();
}

// The data folder of the browser family whose executable this is and whose lock the process holds: the
// channels and builds of one browser run the same program ("chrome"), each on its own folder.
std::optional<fs::path> default_data_folder(
    RunningContext const& context, std::string_view executable, std::uint32_t pid)
{
    for (auto const& chrome : context.chrome_defaults) {
        auto const& names = chrome.executable_names;
        if (std::find(names.begin(), names.end(), executable) != names.end()
            && chrome_lock_holder(chrome.data_folder) == pid)
            return chrome.data_folder;
    }
    return std::nullopt;
}

// A Snap's ~/snap/<name>/current is a link to the revision that runs, and the browser inside names the
// revision: a path through such a link is known by both.
bool through_snap_folder(std::string_view path) { return path.find("/snap/") != std::string_view::npos; }

std::optional<std::string> resolved_text(std::string_view path)
{
    std::error_code ec;
    auto const resolved = fs::canonical(fs::path(path), ec);
    if (ec)
        return std::nullopt;
    return path_text(resolved);
}

} // namespace

RunningProfiles::RunningProfiles(std::vector<platform::ProcessInfo> processes, RunningContext const& context)
    : m_processes(std::move(processes))
{
    auto add = [&](std::string_view path) {
        if (path.empty())
            return;
        m_paths.insert(without_trailing_slashes(path));
        if (through_snap_folder(path)) {
            if (auto resolved = resolved_text(path))
                m_paths.insert(std::move(*resolved));
        }
    };
    for (auto const& process : m_processes) {
        auto const& args = process.args;
        auto const user_data = switch_value(args, kUserDataDir);
        if (user_data)
            add(*user_data);
        if (auto name = switch_value(args, kProfileDirectory);
            name && !name->empty() && !is_chrome_helper(args)) {
            if (user_data) {
                add(path_text(fs::path(*user_data) / *name));
            } else if (auto const base = default_data_folder(context, executable_name(args), process.pid)) {
                // Without --user-data-dir the browser works in the data folder of its own home, which
                // need not be this one (another user's browser, a test's): only the lock tells.
                add(path_text(*base / *name));
            }
        }
        auto const& firefox_names = context.firefox_executable_names;
        bool const firefox_family
            = std::find(firefox_names.begin(), firefox_names.end(), executable_name(args))
            != firefox_names.end();
        for (std::size_t i = 1; i < args.size(); ++i) {
            auto const option = ascii_lower(args[i]);
            bool const has_value = i + 1 < args.size();
            if ((option == "-profile" || option == "--profile") && has_value) {
                add(args[i + 1]);
            } else if (option.starts_with("--profile=")) {
                add(std::string_view(args[i]).substr(10));
            } else if ((option == "-p" || option == "--p") && has_value && firefox_family) {
                // A name is looked up in the profiles.ini of the browser's own home; the same name in
                // this one says nothing unless the process holds that profile's lock.
                for (auto const& [name, folder] : context.firefox_named) {
                    if (name == args[i + 1] && firefox_lock_holder(folder) == process.pid)
                        add(path_text(folder));
                }
            }
        }
    }
}

bool RunningProfiles::open_in_user_data_folder(fs::path const& folder, std::string const& name) const
{
    auto cached = m_open_by_folder.find(folder);
    if (cached == m_open_by_folder.end())
        cached = m_open_by_folder.emplace(folder, profiles_open_in(folder)).first;
    return cached->second.contains(name);
}

std::set<std::string> RunningProfiles::profiles_open_in(fs::path const& folder) const
{
    std::set<std::string> open;
    auto const holder = chrome_lock_holder(folder);
    if (!holder)
        return open;
    auto process = std::find_if(
        m_processes.begin(), m_processes.end(), [&](auto const& p) { return p.pid == *holder; });
    auto const found
        = process != m_processes.end() ? std::optional(*process) : platform::find_process(*holder);
    // The profile the browser was started on is open from its first moment.
    if (found) {
        if (auto named = switch_value(found->args, kProfileDirectory); named && !named->empty())
            open.emplace(*named);
    }
    // Every profile the browser has loaded since (on its own, from its last session, or handed over by a
    // later start) has its databases open in the browser's own process. The system names those files
    // by their resolved paths.
    auto const files = platform::open_file_paths(*holder);
    if (!files) {
        // A browser this user may not look into: only what it was told on its command line is known,
        // and without that, what it opens by default.
        if (open.empty()) {
            auto const by_default = profiles_opened_by_default(read_local_state(folder));
            open.insert(by_default.begin(), by_default.end());
        }
        return open;
    }
    std::error_code ec;
    auto const resolved = fs::canonical(folder, ec);
    auto const prefix = path_text(ec ? folder : resolved) + "/";
    for (auto const& file : *files) {
        if (!file.starts_with(prefix))
            continue;
        auto const rest = std::string_view(file).substr(prefix.size());
        auto const slash = rest.find('/');
        // Files at the top of the data folder (Local State and the like) belong to no profile.
        if (slash != std::string_view::npos && slash > 0)
            open.emplace(rest.substr(0, slash));
    }
    return open;
}

bool RunningProfiles::contains(std::string_view path) const
{
    if (path.empty())
        return false;
    auto const normal = without_trailing_slashes(path);
    if (m_paths.contains(normal))
        return true;
    if (through_snap_folder(normal)) {
        if (auto resolved = resolved_text(normal); resolved && m_paths.contains(*resolved))
            return true;
    }
    fs::path const folder(normal);
    if (firefox_lock_holder(folder) || chrome_lock_holder(folder))
        return true;
    auto const parent = folder.parent_path();
    if (parent.empty() || parent == folder)
        return false;
    // Profiles listed together share their parent: it is looked at once.
    auto user_data = m_is_user_data_folder.find(parent);
    if (user_data == m_is_user_data_folder.end())
        user_data = m_is_user_data_folder.emplace(parent, path_exists(parent / "Local State")).first;
    return user_data->second && open_in_user_data_folder(parent, path_text(folder.filename()));
}

} // namespace pellora
