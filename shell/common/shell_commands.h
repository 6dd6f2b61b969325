// shell/common/shell_commands.h: the services the shell itself answers the page ("shell." names), declared
// once for every shell and for the description of the bridge the interface is typed from.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/args.h"
#include "core/record.h"
#include "shell/common/pending_link.h"
#include "shell/common/stats_config.h"

namespace pellora {

// Who the application is and which shell it runs in.
struct AppInfo {
    std::string name;
    std::string version;
    std::string identifier;
    std::string shell;
};

template <> struct RecordOf<AppInfo> {
    static constexpr std::string_view name = "AppInfo";
    static constexpr auto members
        = std::tuple { member("name", &AppInfo::name), member("version", &AppInfo::version),
              member("identifier", &AppInfo::identifier), member("shell", &AppInfo::shell) };
};

template <> struct RecordOf<StatsConfig> {
    static constexpr std::string_view name = "StatsConfig";
    static constexpr auto members
        = std::tuple { member("serverUrl", &StatsConfig::server_url), member("appId", &StatsConfig::app_id) };
};

enum class ShellService {
    AppInfo, // the AppInfo of this program
    StatsConfig, // where this build's usage-statistics service is
    TakeLinks, // the links Pellora was started on since the last call, each with its note (PendingLink)
    PickFolder, // the folder dialog with the title `title` (a default one when none): the folder, or null
    OpenUrl, // hands `url`, a web, mail or telephone address, to the system's default handler: null
};

struct ShellCommand {
    std::string_view name;
    ShellService service;
    std::vector<ArgSpec> args;
    // The shape of the reply when the service succeeds.
    Shape (*result)();
};

// Every service, in a fixed order.
[[nodiscard]] std::span<ShellCommand const> shell_commands();

// The service of that exact name; none for any other.
[[nodiscard]] ShellCommand const* find_shell_command(std::string_view name);

} // namespace pellora
