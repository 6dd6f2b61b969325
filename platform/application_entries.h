// platform/application_entries.h: what every entry Pellora puts among the desktop's applications shares:
// the word its Exec key starts Pellora with, the folder's cache of entries, and the launcher link.
#pragma once

#include <string>

#include "platform/expected.h"
#include "platform/link_handler.h"

namespace pellora::platform {

// The word an entry's Exec key starts the desktop's program with: the program's own path when it is a plain
// word (is_plain_exec_word), else the launcher link to it (made or pointed anew here) when the launcher's
// path is plain, else the program's path quoted by the Desktop Entry rules, which GLib and KDE read, though
// xdg-utils' generic rules cannot. Fails with UnknownDesktop for a desktop whose folders are unknown,
// UnfitProgramPath for a program no entry can name, or the system's error for the link.
[[nodiscard]] Expected<std::string> program_exec_word(LinkDesktop const& desktop);

// Brings the applications folder's cache of which entry takes which types up to date, where the user has
// one: a reader that finds it trusts it over the entries themselves. None is made where there was none.
void refresh_entry_cache(LinkDesktop const& desktop);

// Removes the launcher link unless an entry of the applications folder still names it (a link is the only
// thing ever put there).
void remove_unused_launcher(LinkDesktop const& desktop);

} // namespace pellora::platform
