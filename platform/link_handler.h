// platform/link_handler.h: which application the desktop opens web links with, and Pellora as that
// application.
#pragma once

#include <filesystem>
#include <string>

#include "core/result.h"
#include "platform/run_tool.h"

namespace pellora::platform {

// Where the desktop keeps a user's link choices, and how its tools are run so that they read and write
// those same files. Every function below works on the desktop it is given and fails on one whose folders
// are unknown (empty), so nothing is ever written relative to the current folder.
struct LinkDesktop {
    // The user's folder of application entries ($XDG_DATA_HOME/applications on Linux).
    std::filesystem::path applications;
    // The user's list of default applications ($XDG_CONFIG_HOME/mimeapps.list on Linux).
    std::filesystem::path defaults_list;
    // What the desktop's tools run with besides this process's environment: none for this process's own
    // desktop, the folder variables of another home for a desktop in that home.
    EnvironmentChanges tool_environment;

    bool operator==(LinkDesktop const&) const = default;
};

// The desktop of this process's environment (HOME and the XDG folder variables).
[[nodiscard]] LinkDesktop native_link_desktop();

// The id under which the desktop knows Pellora's link entry.
[[nodiscard]] std::string own_link_handler_id();

// The application that opens links of `scheme` ("http", "https") now: its id, or empty when the desktop
// names none. Fails with the text of the tool that was asked.
[[nodiscard]] Result<std::string> default_link_handler(LinkDesktop const& desktop, std::string const& scheme);

// Makes `handler` the default for links of `scheme`. An empty handler takes Pellora's own entry away from
// the user's choices again, so the desktop's wider default applies.
[[nodiscard]] Result<void> set_default_link_handler(
    LinkDesktop const& desktop, std::string const& scheme, std::string const& handler);

// Writes (or replaces) the entry through which the desktop starts `executable` with a clicked link as its
// one argument, and removes it again.
[[nodiscard]] Result<void> install_link_entry(
    LinkDesktop const& desktop, std::filesystem::path const& executable);
[[nodiscard]] Result<void> remove_link_entry(LinkDesktop const& desktop);

// The program file of this process.
[[nodiscard]] Result<std::filesystem::path> own_executable();

} // namespace pellora::platform
