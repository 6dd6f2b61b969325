#include "core/discovery/profile_source_store.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/damaged_copy.h"
#include "core/files/file_lock.h"
#include "core/files/whole_file.h"
#include "core/json_reader.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

using json = nlohmann::ordered_json;

fs::path profile_sources_file(fs::path const& data)
{
    std::error_code ec;
    if (!fs::exists(data, ec))
        fs::create_directories(data, ec);
    return data / "profile_sources.json";
}

std::string profile_sources_text(std::vector<std::string> const& sources)
{
    json document = json::object();
    document["sources"] = sources;
    return document.dump(2, ' ', false, json::error_handler_t::replace);
}

std::optional<std::vector<std::string>> parse_profile_sources(std::string_view text)
{
    // The parser keeps the last of two equal keys silently; a file that says "sources" twice is not ours.
    int sources_keys = 0;
    auto count_keys = [&](std::size_t depth, std::string const& name) -> std::optional<std::string> {
        if (depth == 1 && name == "sources")
            ++sources_keys;
        return std::nullopt;
    };
    // The parser would skip a byte-order mark that no JSON text may start with.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    auto const document = parse_json(text, count_keys);
    if (!document || !document->is_object() || sources_keys != 1)
        return std::nullopt;
    auto const& list = document->at("sources");
    if (!list.is_array())
        return std::nullopt;
    std::vector<std::string> sources;
    for (auto const& element : list) {
        if (!element.is_string())
            return std::nullopt;
        sources.push_back(element.get<std::string>());
    }
    return sources;
}

namespace {

// What reading the sources file gave.
struct SourcesFile {
    enum State { Missing, Read, Damaged, Unreadable } state = Missing;
    std::vector<std::string> sources;
    std::string problem;
};

SourcesFile read_sources_file(fs::path const& file)
{
    std::error_code ec;
    auto const status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found)
        return {};
    if (ec)
        return { SourcesFile::Unreadable, {}, error_text(ec) };
    if (!fs::is_regular_file(status))
        return { SourcesFile::Unreadable, {}, "not a regular file" };
    auto const size = fs::file_size(file, ec);
    if (!ec && size > kSourcesFileCap)
        return { SourcesFile::Damaged, {}, "larger than " + std::to_string(kSourcesFileCap >> 20) + " MiB" };
    auto bytes = read_small_file(file, Links::Follow, kSourcesFileCap);
    if (!bytes)
        return { SourcesFile::Unreadable, {}, bytes.error() };
    if (!is_valid_utf8(*bytes))
        return { SourcesFile::Damaged, {}, "it is not UTF-8 text" };
    auto sources = parse_profile_sources(*bytes);
    if (!sources)
        return { SourcesFile::Damaged, {}, "it is not a JSON list of folders as Pellora writes it" };
    return { SourcesFile::Read, std::move(*sources), {} };
}

// What the window says about a file that could not be read whole, and what became of it.
SourcesNotice notice_of(fs::path const& file, SourcesFile const& read, Result<fs::path> const& copy)
{
    auto const where = path_text(file);
    if (read.state == SourcesFile::Unreadable)
        return { read.problem, std::nullopt,
            "The list of source folders in " + where + " cannot be read (" + read.problem
                + "). It is left as it is, and the list cannot be changed until it can be read." };
    if (!copy)
        return { read.problem, std::nullopt,
            "The list of source folders in " + where + " is damaged (" + read.problem
                + ") and could not be kept aside (" + copy.error()
                + "). It is left as it is, and the list cannot be changed until it can be kept." };
    return { read.problem, *copy,
        "The list of source folders in " + where + " is damaged (" + read.problem
            + "), so it starts empty. A copy of it was kept as " + path_text(*copy) + "." };
}

} // namespace

ProfileSourceStore ProfileSourceStore::load(fs::path const& file)
{
    auto read = read_sources_file(file);
    ProfileSourceStore store { file, std::move(read.sources), std::nullopt, std::nullopt };
    if (read.state == SourcesFile::Damaged) {
        auto copy = keep_damaged_copy(file);
        store.notice = notice_of(file, read, copy);
        if (copy)
            store.told_copy = *copy;
    } else if (read.state == SourcesFile::Unreadable)
        store.notice = notice_of(file, read, fail(read.problem));
    return store;
}

Result<> ProfileSourceStore::save() const
{
    if (auto written = write_file_atomically(file, profile_sources_text(sources)); !written)
        return fail("Failed to save the sources file: " + written.error());
    return {};
}

namespace {

// Runs a change of the list with the sources file locked against every other Pellora process (a second
// window, `pellora invoke`): the file is read again under the lock, so what another process added or
// removed meanwhile is kept, and the change is written before the lock goes. A file that cannot be read
// whole is kept aside first and the list held in memory is the one changed, as at start-up; one that
// cannot be read at all, or not kept, is never replaced.
template <class Change> Result<> change_under_lock(ProfileSourceStore& store, Change&& change)
{
    auto const& file = store.file;
    // The data folder is made again when it went away after start-up.
    (void)profile_sources_file(file.parent_path());
    // The data folder is locked, not the file: the file is replaced by a rename at every save.
    auto lock = FileLock::wait_for(file.parent_path());
    if (!lock)
        return fail("Failed to lock the sources file: " + lock.error());
    auto read = read_sources_file(file);
    switch (read.state) {
    case SourcesFile::Read:
        store.sources = std::move(read.sources);
        break;
    case SourcesFile::Missing:
        break;
    case SourcesFile::Unreadable:
        return fail(
            "Failed to save the sources file: it cannot be read (" + read.problem + ") and is left as it is");
    case SourcesFile::Damaged: {
        auto copy = keep_damaged_copy(file);
        // Told only when it is a new damage, not one whose copy was told of already.
        if (!copy || *copy != store.told_copy) {
            store.notice = notice_of(file, read, copy);
            store.told_copy = copy ? std::optional<fs::path>(*copy) : std::nullopt;
        }
        if (!copy)
            return fail("Failed to save the sources file: it is damaged (" + read.problem
                + ") and could not be kept aside (" + copy.error() + "), so it is left as it is");
        break;
    }
    }
    return change(store.sources);
}

} // namespace

Result<> ProfileSourceStore::add(fs::path const& path)
{
    std::error_code ec;
    auto const canonical = fs::canonical(path, ec);
    if (ec)
        return fail("Invalid path '" + path_text(path) + "': " + error_text(ec));
    if (!fs::is_directory(canonical, ec))
        return fail("Not a directory: " + path_text(path));
    auto text = path_text(canonical);
    return change_under_lock(*this, [&](std::vector<std::string>& list) -> Result<> {
        if (std::find(list.begin(), list.end(), text) != list.end())
            return {};
        list.push_back(std::move(text));
        return save();
    });
}

Result<> ProfileSourceStore::remove(std::string const& path)
{
    return change_under_lock(*this, [&](std::vector<std::string>& list) -> Result<> {
        std::erase(list, path);
        return save();
    });
}

std::optional<SourcesNotice> ProfileSourceStore::take_notice()
{
    auto taken = std::move(notice);
    notice.reset();
    return taken;
}

} // namespace pellora
