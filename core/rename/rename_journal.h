// core/rename/rename_journal.h: the record of the last batch of renames, kept in the application's data
// folder so that the batch can be undone, also after a restart or a crash in the middle of it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/record.h"
#include "core/rename/rename_order.h"
#include "core/result.h"
#include "platform/unique_fd.h"

namespace pellora {

struct RenameJournal {
    enum class End { Interrupted, Finished, Stopped };

    std::string folder; // canonical path
    std::string folder_id; // "<device>:<inode>" of the folder
    std::string time; // RFC 3339, when the batch started
    std::vector<RenameRequest> requests;
    std::vector<RenameStep> steps;
    // Steps recorded as done; a crash may have done one more than the record says.
    std::size_t done = 0;
    // How the batch ended: without an end line it was cut short (a crash, the power).
    End end = End::Interrupted;

    bool operator==(RenameJournal const&) const = default;
};

// How a batch ended, as the window is told it: "finished", "stopped" or "interrupted".
void to_json(nlohmann::ordered_json& out, RenameJournal::End end);

template <> struct ShapeOf<RenameJournal::End> {
    static Shape get();
};

// The journal's file in the data folder.
[[nodiscard]] std::filesystem::path rename_journal_file(std::filesystem::path const& data_folder);

// Writes the batch as the new journal (replacing the last one) and makes sure it is on disk before any
// entry is renamed. Answers the journal opened for appending what happens next. Fails with "Cannot
// record the batch: <system text>".
[[nodiscard]] Result<platform::UniqueFd> start_rename_journal(
    std::filesystem::path const& file, RenameJournal const& journal);

// Appends that `steps` steps are done, or how the batch ended, to the open journal. A failed write is
// not fatal: the undo works out from the entries themselves what was done.
void record_steps_done(int journal, std::size_t steps);
void record_end(int journal, RenameJournal::End end);

// The last batch; none when there is none. A last line cut short by a crash counts as not written.
// Fails with "The record of the last rename cannot be read: <reason>".
[[nodiscard]] Result<std::optional<RenameJournal>> read_rename_journal(std::filesystem::path const& file);

// Forgets the last batch (after it was undone).
[[nodiscard]] Result<void> remove_rename_journal(std::filesystem::path const& file);

} // namespace pellora
