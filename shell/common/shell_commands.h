// shell/common/shell_commands.h: the services the shell itself answers the page ("shell." names), declared
// once for every shell and for the description of the bridge the interface is typed from.
#pragma once

#include <optional>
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
    // The user's home folder.
    std::string home;
};

template <> struct RecordOf<AppInfo> {
    static constexpr std::string_view name = "AppInfo";
    static constexpr auto members = std::tuple { member("name", &AppInfo::name),
        member("version", &AppInfo::version), member("identifier", &AppInfo::identifier),
        member("shell", &AppInfo::shell), member("home", &AppInfo::home) };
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
    PickFiles, // the file dialog with the title `title`: the chosen files' paths, empty when cancelled
    // What the clipboard holds: {"text": text or null, "secret"}, a copy marked secret's text only with
    // `secrets` true
    ClipboardText,
    Notify, // a desktop notification with the title `title` and the body `body`: null
    OpenUrl, // hands `url`, a web, mail or telephone address, to the system's default handler: null
    ShowInFolder, // opens the folder of `path`, a file the shell saved in this run, in the file manager: null
};

// What "shell.clipboard_text" answers.
struct ClipboardReading {
    std::optional<std::string> text;
    bool secret = false;
};

template <> struct RecordOf<ClipboardReading> {
    static constexpr std::string_view name = "ClipboardReading";
    static constexpr auto members
        = std::tuple { member("text", &ClipboardReading::text), member("secret", &ClipboardReading::secret) };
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
