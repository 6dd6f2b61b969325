// core/rename/rename_batch.h: renaming a batch of entries of one folder in place, never replacing
// anything, and undoing the last batch.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/rename/rename_order.h"
#include "core/rename/rename_progress.h"
#include "core/result.h"

namespace pellora {

struct RenameProblem {
    std::string name;
    std::string problem;

    bool operator==(RenameProblem const&) const = default;
};

template <> struct RecordOf<RenameProblem> {
    static constexpr std::string_view name = "RenameProblem";
    static constexpr auto members
        = std::tuple { member("name", &RenameProblem::name), member("problem", &RenameProblem::problem) };
};

struct RenameFailure {
    std::string from;
    std::string to;
    std::string error;

    bool operator==(RenameFailure const&) const = default;
};

template <> struct RecordOf<RenameFailure> {
    static constexpr std::string_view name = "RenameFailure";
    static constexpr auto members = std::tuple { member("from", &RenameFailure::from),
        member("to", &RenameFailure::to), member("error", &RenameFailure::error) };
};

// An entry a stopped batch left at a temporary name in the folder.
struct RenameAside {
    // Its old name.
    std::string name;
    std::string temporary;

    bool operator==(RenameAside const&) const = default;
};

template <> struct RecordOf<RenameAside> {
    static constexpr std::string_view name = "RenameAside";
    static constexpr auto members
        = std::tuple { member("name", &RenameAside::name), member("temporary", &RenameAside::temporary) };
};

struct RenameOutcome {
    // The requests that change a name.
    std::size_t total = 0;
    // Found before anything was renamed; when there is any, nothing was renamed.
    std::vector<RenameProblem> refused;
    // The old names of the entries that now carry their new names, in the order they were renamed.
    std::vector<std::string> renamed;
    // The rename the batch stopped at, with the system's text.
    std::optional<RenameFailure> failed;
    // Entries a stopped batch left at a temporary name in the folder.
    std::vector<RenameAside> aside;
};

template <> struct RecordOf<RenameOutcome> {
    static constexpr std::string_view name = "RenameOutcome";
    static constexpr auto members = std::tuple { member("total", &RenameOutcome::total),
        member("renamed", &RenameOutcome::renamed), member("refused", &RenameOutcome::refused),
        member("failed", &RenameOutcome::failed), member("aside", &RenameOutcome::aside) };
};

// Renames each request's entry `from` of the checked folder `folder` (canonical) to `to`. First every
// request is checked, and any problem refuses the whole batch: a name that is no plain name of the folder
// (empty, "." or "..", with "/" or NUL, not UTF-8, longer than the file system takes), two entries to one
// name, a new name another entry outside the batch holds, an entry that is gone or is no longer who the
// preview saw (its device and inode). Then the batch is recorded in `journal_file` and run in an order
// that never needs a taken name (chains from their free end, swaps and cycles through a temporary name in
// the folder), each rename done relative to the opened folder by the system's no-replace rename, after
// checking once more who the entry is. The first failure stops the batch; it is reported with what was
// renamed until then. Links are renamed themselves. Fails with "A rename is already running", "Cannot open
// <folder>: <system text>", "The last rename was cut short; undo it before renaming again" or the
// journal's texts.
[[nodiscard]] Result<RenameOutcome> rename_batch(std::filesystem::path const& folder,
    std::vector<RenameRequest> requests, std::filesystem::path const& journal_file, RenameProgress& progress);

struct UndoOutcome {
    // Entries the last batch renamed (wholly or half, through a temporary name).
    std::size_t total = 0;
    // Of those, the ones back at their old names.
    std::size_t restored = 0;
    std::optional<RenameFailure> failed;
    std::string folder;
};

template <> struct RecordOf<UndoOutcome> {
    static constexpr std::string_view name = "UndoOutcome";
    static constexpr auto members
        = std::tuple { member("folder", &UndoOutcome::folder), member("total", &UndoOutcome::total),
              member("restored", &UndoOutcome::restored), member("failed", &UndoOutcome::failed) };
};

// Puts the entries of the last batch back, last rename first, from what the journal recorded and what the
// folder holds now (so a batch cut short by a crash is undone as far as it went). When all are back the
// journal is removed; a failure stops the undo, keeps the journal and is reported. Fails with "A rename is
// already running", "There is no rename to undo", "The folder <folder> is no longer there; nothing was
// undone", "The folder <folder> was moved or replaced since the rename; nothing was undone" or the
// journal's texts.
[[nodiscard]] Result<UndoOutcome> undo_last_rename(
    std::filesystem::path const& journal_file, RenameProgress& progress);

} // namespace pellora
