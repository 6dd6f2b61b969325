// platform/link_handler.h: where the desktop keeps its choice of the application that opens web links,
// and Pellora's own entry among its applications.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/expected.h"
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
    // The lists of the desktops the session names (XDG_CURRENT_DESKTOP), which the desktop reads before
    // defaults_list: "<name>-mimeapps.list" beside it, in the order of the names.
    std::vector<std::filesystem::path> desktop_lists;
    // The program the entry starts on a clicked link.
    std::filesystem::path program;
    // Where a link to `program` is put when the program's own path cannot stand in an entry as it is
    // (is_plain_exec_word): in the application's data folder.
    std::filesystem::path launcher;
    // What the desktop's tools run with besides this process's environment: none for this process's own
    // desktop, the folder variables of another home for a desktop in that home.
    EnvironmentChanges tool_environment;

    bool operator==(LinkDesktop const&) const = default;
};

// Why a function below failed when the system's error does not say it.
enum class LinkHandlerError {
    UnknownDesktop = 1, // the desktop's folders are not known (or this system keeps no such lists)
    ToolFailed, // the desktop's tool ended with a failure
    UnfitProgramPath, // the program's path cannot be written into an entry at all
};
[[nodiscard]] std::error_category const& link_handler_category();
[[nodiscard]] std::error_code make_error_code(LinkHandlerError error);

// The desktop of this process's environment (HOME, the XDG folder variables, XDG_CURRENT_DESKTOP), whose
// program is this process's own.
[[nodiscard]] LinkDesktop native_link_desktop();

// The id under which the desktop knows Pellora's link entry.
[[nodiscard]] std::string own_link_handler_id();

// The application that opens links of `scheme` ("http", "https") now, as the desktop's own tool resolves
// it (xdg-mime query default): its id, or empty when the desktop names none.
[[nodiscard]] Expected<std::string> default_link_handler(
    LinkDesktop const& desktop, std::string const& scheme);

// Writes (or replaces) the entry through which the desktop starts the desktop's program with a clicked
// link as its one argument, and updates the desktop's cache of which entry takes which links. A program
// whose path is not a plain word is started through a link at `launcher` when that path is plain, else
// named in the entry quoted by the Desktop Entry rules.
[[nodiscard]] Expected<void> install_link_entry(LinkDesktop const& desktop);

// Removes the entry and the launcher link again (what is missing already is no failure).
[[nodiscard]] Expected<void> remove_link_entry(LinkDesktop const& desktop);

// The program file of this process.
[[nodiscard]] Expected<std::filesystem::path> own_executable();

} // namespace pellora::platform

template <> struct std::is_error_code_enum<pellora::platform::LinkHandlerError> : std::true_type {
};
