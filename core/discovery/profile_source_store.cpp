#include "core/discovery/profile_source_store.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/file_lock.h"
#include "core/json_reader.h"
#include "core/text.h"
#include "core/whole_file.h"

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

// The list in the sources file; none when it is missing, unreadable or malformed.
std::optional<std::vector<std::string>> read_sources_file(fs::path const& file)
{
    auto text = read_text_file(file);
    if (!text)
        return std::nullopt;
    return parse_profile_sources(*text);
}

// Runs a change of the list with the sources file locked against every other Pellora process (a second
// window, `pellora invoke`): the file is read again under the lock, so what another process added or
// removed meanwhile is kept, and the change is written before the lock goes. When the file cannot be read
// the list held in memory is the one changed, as at start-up.
template <class Change>
Result<> change_under_lock(fs::path const& file, std::vector<std::string>& sources, Change&& change)
{
    // The data folder is made again when it went away after start-up.
    (void)profile_sources_file(file.parent_path());
    // The data folder is locked, not the file: the file is replaced by a rename at every save.
    auto lock = FileLock::wait_for(file.parent_path());
    if (!lock)
        return fail("Failed to lock the sources file: " + lock.error());
    if (auto current = read_sources_file(file))
        sources = std::move(*current);
    return change(sources);
}

} // namespace

ProfileSourceStore ProfileSourceStore::load(fs::path const& file)
{
    return { file, read_sources_file(file).value_or(std::vector<std::string> {}) };
}

Result<> ProfileSourceStore::save() const
{
    return write_file_atomically(file, profile_sources_text(sources));
}

Result<> ProfileSourceStore::add(std::string const& path)
{
    std::error_code ec;
    auto const canonical = fs::canonical(path, ec);
    if (ec)
        return fail("Invalid path '" + path + "': " + error_text(ec));
    if (!fs::is_directory(canonical, ec))
        return fail("Not a directory: " + path);
    auto text = path_text(canonical);
    return change_under_lock(file, sources, [&](std::vector<std::string>& list) -> Result<> {
        if (std::find(list.begin(), list.end(), text) != list.end())
            return {};
        list.push_back(std::move(text));
        return save();
    });
}

Result<> ProfileSourceStore::remove(std::string const& path)
{
    return change_under_lock(file, sources, [&](std::vector<std::string>& list) -> Result<> {
        std::erase(list, path);
        return save();
    });
}

} // namespace pellora
