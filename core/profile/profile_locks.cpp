#include "core/profile/profile_locks.h"

#include <charconv>

#include "platform/host_name.h"
#include "platform/lock_link.h"
#include "platform/process_table.h"

namespace pellora {

namespace {

std::optional<std::uint32_t> parse_pid(std::string_view text)
{
    // For an unsigned type from_chars takes digits only, so "+12" and "-12" fail; "12x" fails the
    // end check, and a number above 4294967295 is an error.
    std::uint32_t pid = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc() || end != text.data() + text.size() || pid == 0)
        return std::nullopt;
    return pid;
}

// The process start time and the link time are both known to about a second.
constexpr auto kClockSlack = std::chrono::seconds(2);

bool started_before(std::uint32_t pid, std::chrono::system_clock::time_point link_made)
{
    // For a link made at 12:00:00, a start at 12:00:01 still counts and one at 12:00:03 does not.
    // An unknown start time gives false.
    auto const started = platform::process_start_time(pid);
    return started && *started <= link_made + kClockSlack;
}

bool inside(std::filesystem::path const& folder, std::filesystem::path const& base)
{
    if (base.empty())
        return false;
    auto const normal = folder.lexically_normal();
    auto const relative = normal.lexically_relative(base.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

// The process that wrote `pid` into a lock made at `made` in `folder`: a sandboxed one (the sandbox whose own
// folder holds the lock first), else this system's own, else another sandbox's.
std::optional<std::uint32_t> lock_writer(std::uint32_t pid, std::chrono::system_clock::time_point made,
    std::filesystem::path const& folder, std::filesystem::path const& runtime_dir)
{
    auto const instances = platform::flatpak_instances(runtime_dir);
    auto in = [&](platform::FlatpakInstance const& instance) -> std::optional<std::uint32_t> {
        auto const host = platform::process_in_pid_namespace(instance.pid_namespace, pid);
        if (host && started_before(*host, made))
            return host;
        return std::nullopt;
    };
    for (auto const& instance : instances) {
        if (inside(folder, instance.app_folder)) {
            if (auto host = in(instance))
                return host;
        }
    }
    auto const own = platform::find_process(pid);
    if (own && !own->args.empty() && started_before(pid, made))
        return pid;
    for (auto const& instance : instances) {
        if (!inside(folder, instance.app_folder)) {
            if (auto host = in(instance))
                return host;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<ChromeLockOwner> parse_singleton_lock(std::string_view target)
{
    // Searching from the right keeps hyphens in the host: "my-host-4242" gives "my-host" and 4242.
    // An empty host, as in "-4242", is refused.
    auto const dash = target.rfind('-');
    if (dash == std::string_view::npos || dash == 0)
        return std::nullopt;
    auto pid = parse_pid(target.substr(dash + 1));
    if (!pid)
        return std::nullopt;
    return ChromeLockOwner { std::string(target.substr(0, dash)), *pid };
}

std::optional<std::uint32_t> parse_firefox_lock(std::string_view target)
{
    auto const mark = target.rfind(":+");
    if (mark == std::string_view::npos)
        return std::nullopt;
    // Skip both characters of the mark, since parse_pid would refuse the plus sign.
    return parse_pid(target.substr(mark + 2));
}

std::optional<std::uint32_t> chrome_lock_holder(
    std::filesystem::path const& user_data_folder, std::filesystem::path const& runtime_dir)
{
    auto link = platform::read_lock_link(user_data_folder / "SingletonLock");
    if (!link)
        return std::nullopt;
    auto owner = parse_singleton_lock(link->target);
    // A lock written on another machine sharing this folder says nothing about processes here.
    if (!owner || owner->host != platform::host_name())
        return std::nullopt;
    return lock_writer(owner->pid, link->made, user_data_folder, runtime_dir);
}

std::optional<std::uint32_t> firefox_lock_holder(
    std::filesystem::path const& profile_folder, std::filesystem::path const& runtime_dir)
{
    auto link = platform::read_lock_link(profile_folder / "lock");
    if (!link)
        return std::nullopt;
    auto pid = parse_firefox_lock(link->target);
    if (!pid)
        return std::nullopt;
    return lock_writer(*pid, link->made, profile_folder, runtime_dir);
}

} // namespace pellora
