// core/rename/last_rename.h: what the window is told of the last batch of renames, the one Undo reverses.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "core/record.h"
#include "core/rename/rename_journal.h"
#include "core/result.h"

namespace pellora {

struct LastRename {
    // The folder's canonical path.
    std::string folder;
    // The requests of the batch, and those of them whose every step is recorded as done.
    std::size_t count = 0;
    std::size_t renamed = 0;
    // RFC 3339, when the batch started.
    std::string time;
    RenameJournal::End state = RenameJournal::End::Interrupted;

    bool operator==(LastRename const&) const = default;
};

template <> struct RecordOf<LastRename> {
    static constexpr std::string_view name = "LastRename";
    static constexpr auto members = std::tuple { member("folder", &LastRename::folder),
        member("count", &LastRename::count), member("renamed", &LastRename::renamed),
        member("time", &LastRename::time), member("state", &LastRename::state) };
};

// The last batch recorded in `journal_file`; none when there is none. Fails with the journal's texts
// (read_rename_journal).
[[nodiscard]] Result<std::optional<LastRename>> read_last_rename(std::filesystem::path const& journal_file);

} // namespace pellora
