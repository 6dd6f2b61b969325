/*
 * Lists Opera's side profiles by walking the "_side_profiles" folder and reading each one's
 * settings file for its name and whether it is kept. Settings are optional: without usable ones
 * the profile is listed under its id.
 */
#include "core/discovery/opera_side_profiles.h"

#include <algorithm>

#include "core/files/path_checks.h"
#include "core/files/whole_file.h"
#include "core/json_reader.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

std::vector<OperaSideProfile> opera_side_profiles(fs::path const& data_folder)
{
    std::vector<OperaSideProfile> sides;
    auto const root = data_folder / "_side_profiles";
    std::error_code ec;
    fs::directory_iterator it(root, ec);
    // An error while opening or advancing ends the walk and keeps what was found so far; a missing
    // folder gives an empty list.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        auto const& folder = it->path();
        auto const id = path_text(folder.filename());
        if (id.starts_with(".") || !is_folder(folder))
            continue;
        if (!path_exists(folder / "Preferences") && !path_exists(folder / "Default/Preferences"))
            continue;
        std::string name = id;
        bool cleared_on_exit = false;
        // The first file that parses to a JSON object settles both the name and the features; an
        // unreadable or malformed one lets the next be tried.
        for (auto const& settings :
            { folder / (id + "_sideprofile.json"), root / (id + "_sideprofile.json") }) {
            auto text = read_text_file(settings, Links::Refuse);
            if (!text)
                continue;
            auto const json = parse_json(*text);
            if (!json || !json->is_object())
                continue;
            // A name that is blank after trimming leaves the id in place.
            if (auto shown = json->find("name"); shown != json->end() && shown->is_string()
                && !trim(shown->get_ref<std::string const&>()).empty())
                name = std::string(trim(shown->get_ref<std::string const&>()));
            if (auto features = json->find("features"); features != json->end() && features->is_array()) {
                for (auto const& feature : *features)
                    cleared_on_exit = cleared_on_exit || feature == "side-profile-clear-on-exit";
            }
            break;
        }
        if (!cleared_on_exit)
            sides.push_back({ std::move(name), folder });
    }
    // Directory iteration has no fixed order, so sorting keeps the result stable between calls.
    std::sort(sides.begin(), sides.end(), [](auto const& a, auto const& b) { return a.folder < b.folder; });
    return sides;
}

} // namespace pellora
