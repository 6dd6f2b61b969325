#include "core/discovery/profile_source_store.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/managed/profiles_base_dir.h"
#include "core/text.h"
#include "core/whole_file.h"

namespace pellora {

namespace fs = std::filesystem;

using json = nlohmann::ordered_json;

fs::path profile_sources_file()
{
    auto const folder = app_data_dir();
    std::error_code ec;
    if (!fs::exists(folder, ec))
        fs::create_directories(folder, ec);
    return folder / "profile_sources.json";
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
    auto count_keys = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1 && parsed == "sources")
            ++sources_keys;
        return true;
    };
    // The parser would skip a byte-order mark that no JSON text may start with.
    if (text.starts_with("\xEF\xBB\xBF"))
        return std::nullopt;
    auto const document = json::parse(text, count_keys, false);
    if (document.is_discarded() || !document.is_object() || sources_keys != 1)
        return std::nullopt;
    auto const& list = document.at("sources");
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

ProfileSourceStore ProfileSourceStore::load()
{
    auto text = read_text_file(profile_sources_file());
    if (!text)
        return {};
    return { parse_profile_sources(*text).value_or(std::vector<std::string> {}) };
}

Result<> ProfileSourceStore::save() const
{
    return write_file_atomically(profile_sources_file(), profile_sources_text(sources));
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
    if (std::find(sources.begin(), sources.end(), text) != sources.end())
        return {};
    sources.push_back(std::move(text));
    return save();
}

Result<> ProfileSourceStore::remove(std::string const& path)
{
    std::erase(sources, path);
    return save();
}

} // namespace pellora
