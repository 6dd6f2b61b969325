// core/profile/running_profiles.h: which profile folders browsers are running on, from their command
// lines and from the lock links they keep.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/process_table.h"

namespace pellora {

// What command lines are read against: where a Chrome-style browser keeps its data when it is started
// without --user-data-dir, and the folders Firefox-family browsers know by name ("-P Work").
struct RunningContext {
    struct ChromeDefault {
        std::vector<std::string> executable_names; // the last component of the browser's first argument
        std::filesystem::path data_folder;
    };
    std::vector<ChromeDefault> chrome_defaults;
    // Profiles known by name, and the executables (last component of the first argument) whose "-P"
    // names one; other programs use -p for other things (ssh -p 22).
    std::vector<std::pair<std::string, std::filesystem::path>> firefox_named;
    std::vector<std::string> firefox_executable_names;
};

// A profile folder counts as running when some process runs on it by its command line:
// - "--user-data-dir=<folder>" (the folder is the whole user-data folder);
// - "--profile-directory=<name>" in a browser's main process, with "--user-data-dir=<parent>" or, without
//   it, the data folder of the browser family its executable belongs to when that process holds the
//   folder's lock (a browser of another home says the same and works elsewhere);
// - Firefox's "-profile <folder>", "--profile <folder>", "--profile=<folder>", or "-P <name>" naming it
//   in a Firefox-family executable that holds its lock (Firefox reads its options without regard to
//   case);
// or when its lock link names a live process that wrote it: Firefox's "lock" in the folder;
// "SingletonLock" in the folder itself; or "SingletonLock" in its parent user-data folder (the parent
// holds "Local State"), where the profiles the holder has open count: the one its --profile-directory
// names and every one in which it holds files open (a browser keeps each loaded profile's databases
// open, whether it opened the profile on its own or a later start handed it over). Only when the
// holder's open files cannot be read does a holder without --profile-directory count for the profiles
// it opens by default (its Local State's last session, else the last used one).
// Paths are compared whole; a trailing slash on either side is allowed, and a folder whose path is only
// a prefix of a named one is not running. The command lines are read once, locks on demand.
class RunningProfiles {
public:
    explicit RunningProfiles(
        std::vector<platform::ProcessInfo> processes, RunningContext const& context = {});

    [[nodiscard]] bool contains(std::string_view path) const;

private:
    [[nodiscard]] bool open_in_user_data_folder(
        std::filesystem::path const& folder, std::string const& name) const;
    [[nodiscard]] std::set<std::string> profiles_open_in(std::filesystem::path const& folder) const;

    std::vector<platform::ProcessInfo> m_processes;
    std::unordered_set<std::string> m_paths;
    // Whether each parent folder asked about is a user-data folder, and the profiles open in each locked
    // one, worked out once per folder.
    mutable std::map<std::filesystem::path, bool> m_is_user_data_folder;
    mutable std::map<std::filesystem::path, std::set<std::string>> m_open_by_folder;
};

} // namespace pellora
