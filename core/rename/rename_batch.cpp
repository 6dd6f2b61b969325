/*
 * Carries out a batch of renames inside one opened folder and takes the last batch back. Both
 * directions hold the shared progress mark while they run and know an entry by its device and
 * inode text, not by its name. A batch is checked whole, put in order, written to the journal and
 * only then run step by step, so the journal exists before the first entry moves. The undo reads
 * that journal, makes sure the folder is still the same one and walks the steps backwards.
 */
#include "core/rename/rename_batch.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "core/rename/entry_name.h"
#include "core/rename/rename_journal.h"
#include "core/rename/rename_listing.h"
#include "core/text.h"
#include "platform/folder_handle.h"
#include "platform/rename_entry.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// Ends the running mark whatever way the work leaves.
struct Running {
    // Made only after progress.begin succeeded, so a call turned away because another rename runs
    // cannot end that one's mark.
    RenameProgress& progress;
    ~Running() { progress.end(); }
};

// Who the entry `name` of the open folder is ("<device>:<inode>" of the entry itself); none when it is not
// there, with errno set.
std::optional<std::string> who_is(int folder, std::string const& name)
{
    struct stat info { };
    // Relative to the descriptor, so the answer concerns the opened folder even if its path now
    // leads elsewhere.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return identity_text(info.st_dev, info.st_ino);
}

std::string random_hex()
{
    unsigned char random[6] = {};
    (void)getentropy(random, sizeof random);
    char text[13];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", random[0], random[1], random[2], random[3],
        random[4], random[5]);
    return text;
}

std::string rename_error(int error, std::string const& to)
{
    if (error == EEXIST || error == ENOTEMPTY)
        return to + " exists already";
    if (error == EINVAL || error == ENOTSUP)
        return "This file system cannot rename without the risk of replacing a file";
    return errno_text(error);
}

// Every problem of the batch, each named by the entry's old name.
std::vector<RenameProblem> check_requests(int folder, std::vector<RenameRequest> const& requests)
{
    // Each request gets at most one problem, the first that applies, but all requests are gone
    // through so that the caller sees the whole list at once.
    std::vector<RenameProblem> problems;
    auto const longest = platform::longest_name(folder);
    // Counted over the whole batch first, because a clash can lie with a request further down. The
    // keys are views into `requests`, which must stay unchanged while the maps are used.
    std::map<std::string_view, std::size_t> sources, targets;
    for (auto const& r : requests) {
        ++sources[r.from];
        ++targets[r.to];
    }
    for (auto const& r : requests) {
        auto add = [&](std::string text) { problems.push_back({ r.from, std::move(text) }); };
        if (auto problem = entry_name_problem(r.from, longest)) {
            add("It is not a name in this folder: " + *problem);
            continue;
        }
        if (auto problem = entry_name_problem(r.to, longest)) {
            add("The new name cannot be used: " + *problem);
            continue;
        }
        if (sources[r.from] > 1) {
            add("It is listed more than once");
            continue;
        }
        if (targets[r.to] > 1) {
            add("Another entry would be named " + r.to + " too");
            continue;
        }
        errno = 0;
        auto const who = who_is(folder, r.from);
        if (!who) {
            add(errno == ENOENT ? std::string("It is no longer there") : errno_text(errno));
            continue;
        }
        if (*who != r.id) {
            add("It was replaced or changed since the preview");
            continue;
        }
        // A name held by an entry of the batch is let through, since that entry moves away itself:
        // with a to b and b to c, b is a source and passes, while c must be free in the folder.
        if (!sources.contains(r.to) && who_is(folder, r.to))
            add(r.to + " exists already");
    }
    return problems;
}

} // namespace

Result<RenameOutcome> rename_batch(fs::path const& folder, std::vector<RenameRequest> requests,
    fs::path const& journal_file, RenameProgress& progress)
{
    if (!progress.begin(0))
        return fail("A rename is already running");
    Running running { progress };

    // Entries of a batch cut short may sit at temporary names that only its journal knows.
    auto last = read_rename_journal(journal_file);
    if (last && *last && (*last)->end == RenameJournal::End::Interrupted)
        return fail("The last rename was cut short; undo it before renaming again");
    auto opened = platform::open_folder(AT_FDCWD, folder.c_str());
    if (!opened)
        return fail("Cannot open " + path_text(folder) + ": " + errno_text(opened.error().value()));
    auto const fd = std::move(*opened);
    // Done before the checks, so an entry that keeps its name counts as outside the batch: with a
    // to a and b to a, the second is refused because a exists.
    std::erase_if(requests, [](RenameRequest const& r) { return r.from == r.to; });
    RenameOutcome outcome;
    outcome.total = requests.size();
    outcome.refused = check_requests(fd.get(), requests);
    if (!outcome.refused.empty() || requests.empty())
        return outcome;

    std::set<std::string, std::less<>> names;
    for (auto const& r : requests) {
        names.insert(r.from);
        names.insert(r.to);
    }
    // The chosen name joins `names` at once, as no file holds it yet and a second call could
    // otherwise answer it again. Old and new names are in the set too, so a temporary name cannot
    // take one that a step needs.
    auto const temporary = [&] {
        for (;;) {
            auto name = ".pellora-rename-" + random_hex();
            if (!names.contains(name) && !who_is(fd.get(), name)) {
                names.insert(name);
                return name;
            }
        }
    };
    auto const steps = order_renames(requests, temporary);

    auto const identity = platform::identify(fd.get());
    RenameJournal journal { path_text(folder),
        identity ? identity_text(identity->device, identity->inode) : std::string(), rfc3339_now(), requests,
        steps, 0, RenameJournal::End::Interrupted };
    auto record = start_rename_journal(journal_file, journal);
    if (!record)
        return fail(record.error());

    // Progress counts steps, which may outnumber requests: a swap run as a to t, b to a, t to b is
    // three steps for two requests.
    progress.set_total(steps.size());
    // The last step of each request: when it is done, the entry carries its new name.
    std::vector<std::size_t> last_step(requests.size(), 0);
    // Later steps overwrite earlier ones. For that swap, whose steps belong to requests 0, 1 and
    // 0, request 0 ends with step 2 and request 1 with step 1.
    for (std::size_t k = 0; k < steps.size(); ++k)
        last_step[steps[k].request] = k;
    std::vector<bool> done(steps.size(), false);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        auto const& step = steps[k];
        auto const& request = requests[step.request];
        // Checked once more right before: a file put in its place since the check is not renamed.
        if (who_is(fd.get(), step.from) != request.id) {
            outcome.failed
                = RenameFailure { request.from, request.to, "It was replaced or changed since the preview" };
            break;
        }
        if (int error = platform::rename_no_replace(fd.get(), step.from.c_str(), step.to.c_str())) {
            outcome.failed = RenameFailure { request.from, request.to, rename_error(error, step.to) };
            break;
        }
        done[k] = true;
        record_steps_done(record->get(), k + 1);
        progress.set_done(k + 1);
        if (last_step[step.request] == k)
            outcome.renamed.push_back(request.from);
    }
    // A request whose first step went to a temporary name and whose last did not run sits aside.
    for (std::size_t k = 0; k < steps.size(); ++k) {
        auto const last_k = last_step[steps[k].request];
        // If the swap stops at step 1, step 0 is done but step 2, the last of request 0, is not,
        // so a is reported aside under t.
        if (done[k] && last_k != k && !done[last_k])
            outcome.aside.push_back({ requests[steps[k].request].from, steps[k].to });
    }
    // Without an end line the journal reads as Interrupted, and the next rename_batch would be
    // refused.
    record_end(record->get(), outcome.failed ? RenameJournal::End::Stopped : RenameJournal::End::Finished);
    return outcome;
}

Result<UndoOutcome> undo_last_rename(fs::path const& journal_file, RenameProgress& progress)
{
    if (!progress.begin(0))
        return fail("A rename is already running");
    Running running { progress };

    auto read = read_rename_journal(journal_file);
    if (!read)
        return fail(read.error());
    if (!*read)
        return fail("There is no rename to undo");
    auto const& journal = **read;
    auto opened = platform::open_folder(AT_FDCWD, journal.folder.c_str());
    if (!opened) {
        if (opened.error().value() == ENOENT)
            return fail("The folder " + journal.folder + " is no longer there; nothing was undone");
        return fail("Cannot open " + journal.folder + ": " + errno_text(opened.error().value()));
    }
    auto const fd = std::move(*opened);
    auto const identity = platform::identify(fd.get());
    // The path may by now lead to another folder, where the same names could belong to unrelated
    // files; the identity recorded at the start settles it.
    if (!identity || identity_text(identity->device, identity->inode) != journal.folder_id)
        return fail(
            "The folder " + journal.folder + " was moved or replaced since the rename; nothing was undone");

    UndoOutcome outcome;
    outcome.folder = journal.folder;
    progress.set_total(journal.steps.size());
    std::vector<bool> touched(journal.requests.size(), false);
    std::size_t walked = 0;
    // Backwards, so that each old name is free again when its turn comes. For the swap, b goes to
    // t, then a to b, then t to a; forwards, the first step would look for its entry at t while it
    // still sits at b.
    for (auto k = journal.steps.size(); k-- > 0;) {
        auto const& step = journal.steps[k];
        auto const& id = journal.requests[step.request].id;
        progress.set_done(++walked);
        // The identity decides, not the recorded count of done steps. If the swap stopped after
        // step 0, steps 2 and 1 find their entries still at t and b and pass, and step 0 brings t
        // back to a.
        if (who_is(fd.get(), step.to) == id) {
            touched[step.request] = true;
            if (int error = platform::rename_no_replace(fd.get(), step.to.c_str(), step.from.c_str())) {
                outcome.failed = RenameFailure { step.to, step.from, rename_error(error, step.from) };
                break;
            }
            continue;
        }
        // Not done yet when the batch stopped or was cut short.
        if (who_is(fd.get(), step.from) == id)
            continue;
        touched[step.request] = true;
        outcome.failed
            = RenameFailure { step.to, step.from, "It is at neither its new name nor its old one" };
        break;
    }
    // A request counts once however many of its steps were taken back, and as restored only if its
    // old name holds the entry now.
    for (std::size_t i = 0; i < journal.requests.size(); ++i) {
        if (!touched[i])
            continue;
        ++outcome.total;
        if (who_is(fd.get(), journal.requests[i].from) == journal.requests[i].id)
            ++outcome.restored;
    }
    if (!outcome.failed) {
        if (auto removed = remove_rename_journal(journal_file); !removed)
            return fail(removed.error());
    }
    return outcome;
}

} // namespace pellora
