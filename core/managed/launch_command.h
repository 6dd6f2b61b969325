// core/managed/launch_command.h: which build of a browser starts a profile, what that build needs to open
// the profile's folder, and the command line that starts it: the browser's own executable, `flatpak run`
// for a Flatpak app, the launcher in /snap/bin for a Snap.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/managed/installed_browsers.h"
#include "core/result.h"

namespace pellora {

// The folder the browser of the family `key` opens for the profile folder `path`: for a Chrome-style
// browser the user-data folder it is pointed at (the parent, for a profile of a user-data folder), for
// the Firefox family the profile folder itself.
[[nodiscard]] std::filesystem::path opened_folder(std::string_view key, std::string const& path);

// What a build needs to open a folder.
struct FolderAccess {
    // Why it cannot open it at all; none when it can.
    std::optional<std::string> refusal;
    // A folder the Flatpak must be given access to (outside its own ~/.var/app/<id>); none when it needs
    // none.
    std::optional<std::filesystem::path> grant;

    bool operator==(FolderAccess const&) const = default;
};

// How `install` (of the browser called `browser_name`, "Chromium") can open `folder`:
// - a native build opens every folder;
// - a Flatpak app opens its own folder, and any other when given access to it (--filesystem), which Flatpak
//   accepts for a path of printable UTF-8 text only: otherwise "<Name> (Flatpak) cannot be given access to
//   <folder>: its path holds characters Flatpak does not accept";
// - a Snap opens its own folder (~/snap/<name>) and the folders of the home that are not hidden; otherwise
//   "<Name> (Snap) cannot open <folder>: a Snap browser reaches only the folders of your home that are not
//   hidden, and its own ~/snap/<name>".
[[nodiscard]] FolderAccess folder_access(
    BrowserInstall const& install, std::filesystem::path const& folder, std::string_view browser_name);

// The install, among `installs` (in preference order, not empty), that starts a profile whose browser
// opens `folder`: a sandbox whose own folder holds it (the Flatpak's or Snap's own profiles), else the
// first that can open it. Fails with the first install's refusal when none can.
[[nodiscard]] Result<BrowserInstall> install_for_folder(std::vector<BrowserInstall> const& installs,
    std::filesystem::path const& folder, std::string_view browser_name);

struct LaunchCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;

    bool operator==(LaunchCommand const&) const = default;
};

// The command line that starts `install` with the browser's own `arguments`: its executable; "flatpak run
// [--filesystem=<folder>] <app-id>" and them (a ':' or '\' in the folder escaped with '\', as Flatpak reads
// it); or the Snap's launcher with them. No shell is involved: each item is one argument.
[[nodiscard]] LaunchCommand launch_command(
    BrowserInstall const& install, FolderAccess const& access, std::vector<std::string> arguments);

} // namespace pellora
