/*
 * Keeps the last batch in a file of JSON lines. Starting a batch replaces the file with one head
 * line that holds the folder, the requests and the planned steps, then hands out a descriptor to
 * which short lines about finished steps and the end are appended. Reading is strict about the
 * head, since nothing can be undone without it, and then applies the later lines in turn, each
 * over the one before. A journal with no end line therefore comes back as Interrupted.
 */
#include "core/rename/rename_journal.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/files/whole_file.h"
#include "core/json_reader.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Ten thousand entries make a journal of a few megabytes; a larger file is no journal of ours.
constexpr std::size_t kJournalCap = std::size_t { 256 } << 20;

void append_line(int fd, json const& line)
{
    // The newline goes last in the same buffer, so a line cut short has none and the reader leaves
    // it out. The loop goes on after a partial write or a signal and gives up silently on an
    // error.
    auto text = line.dump() + "\n";
    std::string_view rest = text;
    while (!rest.empty()) {
        auto const n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
}

char const* end_name(RenameJournal::End end)
{
    // Interrupted has no word of its own here because rename_batch never records it: it is what a
    // missing end line means.
    return end == RenameJournal::End::Finished ? "finished" : "stopped";
}

Result<std::string> read_journal_bytes(fs::path const& file)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO before the type can be checked, and
    // O_NOFOLLOW refuses a link in the journal's place.
    platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid())
        return fail(errno_text(errno));
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return fail(errno_text(errno));
    if (!S_ISREG(info.st_mode))
        return fail("not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > kJournalCap)
        return fail("larger than 256 MiB");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        auto const n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno_text(errno));
        // The file became shorter after fstat; the resize after the loop cuts the buffer to what
        // was read.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::optional<RenameJournal> parse_head(json const& head)
{
    auto text = [&](char const* key) -> std::optional<std::string> {
        // The const operator[] must not be used with a missing key, so contains comes first.
        if (!head.contains(key) || !head[key].is_string())
            return std::nullopt;
        return head[key].get<std::string>();
    };
    auto folder = text("folder"), folder_id = text("folder_id"), time = text("time");
    if (head.value("version", 0) != 1 || !folder || !folder_id || !time || !head.contains("requests")
        || !head["requests"].is_array() || !head.contains("steps") || !head["steps"].is_array())
        return std::nullopt;
    RenameJournal journal { *folder, *folder_id, *time, {}, {}, 0, RenameJournal::End::Interrupted };
    for (auto const& r : head["requests"]) {
        if (!r.is_array() || r.size() != 3 || !r[0].is_string() || !r[1].is_string() || !r[2].is_string())
            return std::nullopt;
        journal.requests.push_back(
            { r[0].get<std::string>(), r[1].get<std::string>(), r[2].get<std::string>() });
    }
    for (auto const& s : head["steps"]) {
        if (!s.is_array() || s.size() != 3 || !s[0].is_string() || !s[1].is_string())
            return std::nullopt;
        auto request = json_integer<std::size_t>(s[2]);
        // A step names its request by index, and undo_last_rename uses that index without a check
        // of its own. With two requests, 0 and 1 pass and 2 spoils the whole record; this needs
        // the requests parsed before the steps.
        if (!request || *request >= journal.requests.size())
            return std::nullopt;
        journal.steps.push_back({ s[0].get<std::string>(), s[1].get<std::string>(), *request });
    }
    return journal;
}

} // namespace

// By the order of RenameJournal::End.
constexpr std::string_view kEndNames[] = { "interrupted", "finished", "stopped" };

// This and the Shape below take their words from kEndNames, so what is written and what is
// announced agree; a new End value needs its word at the same position.
void to_json(json& out, RenameJournal::End end)
{
    out = std::string(kEndNames[static_cast<std::size_t>(end)]);
}

Shape ShapeOf<RenameJournal::End>::get()
{
    Shape shape { .kind = Shape::Kind::Choice };
    for (auto const name : kEndNames)
        shape.choices.emplace_back(name);
    return shape;
}

fs::path rename_journal_file(fs::path const& data_folder) { return data_folder / "rename-journal.jsonl"; }

Result<platform::UniqueFd> start_rename_journal(fs::path const& file, RenameJournal const& journal)
{
    auto requests = json::array();
    for (auto const& r : journal.requests)
        requests.push_back(json::array({ r.from, r.to, r.id }));
    auto steps = json::array();
    for (auto const& s : journal.steps)
        steps.push_back(json::array({ s.from, s.to, s.request }));
    json const head = { { "version", 1 }, { "folder", journal.folder }, { "folder_id", journal.folder_id },
        { "time", journal.time }, { "requests", std::move(requests) }, { "steps", std::move(steps) } };
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (auto written = write_file_atomically(file, head.dump() + "\n", FileAccess::OwnerOnly); !written)
        return fail("Cannot record the batch: " + written.error());
    // O_APPEND puts the coming lines after the head; without it the first write would start at
    // offset 0 and overwrite the head.
    platform::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        return fail("Cannot record the batch: " + errno_text(errno));
    return fd;
}

// Gives a line such as {"done":3}; the doubled braces make an object with one member.
void record_steps_done(int journal, std::size_t steps) { append_line(journal, { { "done", steps } }); }

void record_end(int journal, RenameJournal::End end)
{
    append_line(journal, { { "end", end_name(end) } });
    (void)::fsync(journal);
}

Result<std::optional<RenameJournal>> read_rename_journal(fs::path const& file)
{
    auto const failed = [](std::string const& reason) {
        return fail("The record of the last rename cannot be read: " + reason);
    };
    std::error_code ec;
    // Looks at the path itself, so a dangling link counts as present and is refused on reading
    // instead of passing for no journal.
    if (!fs::exists(fs::symlink_status(file, ec)))
        return std::optional<RenameJournal>();
    auto bytes = read_journal_bytes(file);
    if (!bytes)
        return failed(bytes.error());
    std::string_view rest = *bytes;
    auto const first_end = rest.find('\n');
    if (first_end == std::string_view::npos)
        return failed("it is incomplete");
    auto head = parse_json(rest.substr(0, first_end));
    auto journal = head && head->is_object() ? parse_head(*head) : std::nullopt;
    if (!journal)
        return failed("it is not a record of renames");
    rest.remove_prefix(first_end + 1);
    // Each later line stands only when it is whole: the last one may be cut short by a crash.
    for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        auto line = parse_json(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        if (!line || !line->is_object())
            break;
        // Later counts replace earlier ones, and none may pass the number of steps: with three
        // steps, a recorded 5 becomes 3.
        if (auto done = line->contains("done") ? json_integer<std::size_t>((*line)["done"]) : std::nullopt)
            journal->done = std::min(*done, journal->steps.size());
        if (line->contains("end") && (*line)["end"].is_string()) {
            journal->end
                = (*line)["end"] == "finished" ? RenameJournal::End::Finished : RenameJournal::End::Stopped;
        }
    }
    return journal;
}

Result<void> remove_rename_journal(fs::path const& file)
{
    // A journal that is already gone counts as removed.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
        return fail("Cannot forget the last rename: " + errno_text(errno));
    return {};
}

} // namespace pellora
