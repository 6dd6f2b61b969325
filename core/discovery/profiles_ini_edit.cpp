/*
 * Rewrites the text of a browser's profile or install list so that it no longer refers to one
 * profile folder. The text is cut into lines and the lines into sections, and each section gets a
 * fate: keep, drop or point at the replacement. A second pass writes the sections out in their
 * order, closing gaps in the profile numbers and copying untouched lines byte for byte. Lines and
 * sections are views into the given text, which must outlive them. No file is read or written
 * here; the file system is asked only whether two paths are the same folder.
 */
#include "core/discovery/profiles_ini_edit.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/files/path_within.h"
#include "core/text.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

struct Line {
    std::string_view raw; // with its line end
    std::string_view content; // without the line end, trimmed
};

std::vector<Line> lines_of(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        auto const end = text.find('\n');
        // The last line may lack a line end, and raw then runs to the end of the text. Joined in
        // order, the raw pieces give the text back exactly.
        auto const raw = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        text.remove_prefix(raw.size());
        auto content = raw;
        if (content.ends_with('\n'))
            content.remove_suffix(1);
        if (content.ends_with('\r'))
            content.remove_suffix(1);
        lines.push_back({ raw, trim(content) });
    }
    return lines;
}

std::string_view line_end(std::string_view raw)
{
    if (raw.ends_with("\r\n"))
        return "\r\n";
    return raw.ends_with('\n') ? "\n" : "";
}

struct Section {
    std::size_t begin = 0; // the header line (or the first line of the text, for what comes before any)
    std::size_t end = 0;
    std::string_view name; // between the brackets; empty before the first header
    std::optional<int> profile_number; // for [Profile<digits>]
};

std::vector<Section> sections_of(std::vector<Line> const& lines)
{
    // Section 0 is there even when the text opens with a header; it is then empty, with begin and
    // end both 0.
    std::vector<Section> sections { Section {} };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto const content = lines[i].content;
        if (!content.starts_with('['))
            continue;
        sections.back().end = i;
        Section section { i, i,
            content.substr(1,
                content.find(']') == std::string_view::npos ? std::string_view::npos
                                                            : content.find(']') - 1) };
        // The whole rest of the name has to be a number: "Profile12" gives 12, while "Profile",
        // "Profile1x", "Profile-1" and a number too large for int give none.
        if (section.name.starts_with("Profile") && section.name.size() > 7) {
            int number = 0;
            auto const digits = section.name.substr(7);
            auto [at, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (error == std::errc() && at == digits.data() + digits.size() && number >= 0)
                section.profile_number = number;
        }
        sections.push_back(section);
    }
    sections.back().end = lines.size();
    return sections;
}

// The value of the last "<key>=" line of the section, as Firefox reads it (later lines win).
std::optional<std::string_view> value_of(
    std::vector<Line> const& lines, Section const& section, std::string_view key)
{
    std::optional<std::string_view> value;
    for (auto i = section.begin; i < section.end; ++i) {
        auto const content = lines[i].content;
        if (content.size() > key.size() && content.starts_with(key) && content[key.size()] == '=')
            value = content.substr(key.size() + 1);
    }
    return value;
}

bool same_folder(fs::path const& a, fs::path const& b)
{
    // Comparing the text also works for a folder that is gone. The file system check below sees
    // through links, and an error there counts as a different folder.
    if (a.lexically_normal() == b.lexically_normal())
        return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// How a path is written in the file: relative to the data folder when it lies inside it.
struct Written {
    std::string path;
    bool relative;
};
Written written(fs::path const& folder, fs::path const& data_folder)
{
    // With /d as the data folder, /d/Profiles/a is written as Profiles/a, with forward slashes,
    // and /x/a stays absolute.
    auto const normal = folder.lexically_normal();
    auto const base = data_folder.lexically_normal();
    if (is_strictly_below(normal, base))
        return { normal.lexically_relative(base).generic_string(), true };
    return { normal.string(), false };
}

} // namespace

std::optional<std::string> profiles_ini_without(std::string_view text, fs::path const& data_folder,
    fs::path const& target, std::optional<fs::path> const& replacement, IniFile kind)
{
    auto const lines = lines_of(text);
    auto const sections = sections_of(lines);
    auto const swap = replacement ? std::optional(written(*replacement, data_folder)) : std::nullopt;

    enum class Fate { Keep, Drop, Repoint };
    std::vector<Fate> fates(sections.size(), Fate::Keep);
    std::vector<int> dropped_numbers;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        auto const& section = sections[s];
        // From the first header on, each section of this kind is judged by its Default line,
        // whatever its name; in a profiles file the name must start with "Install" for that.
        if (kind == IniFile::Installs) {
            // Nothing before the first section belongs to an install.
            if (s == 0)
                continue;
        } else if (section.profile_number) {
            auto const path = value_of(lines, section, "Path");
            if (!path || path->empty())
                continue;
            auto const relative = value_of(lines, section, "IsRelative");
            // A missing IsRelative counts as relative; with a value other than 1 the path is taken
            // as it stands.
            fs::path const folder = !relative || *relative == "1" ? data_folder / *path : fs::path(*path);
            if (!same_folder(folder, target))
                continue;
            // A section with a StoreID stands for a group, so given a replacement it is pointed
            // there and keeps its number. Otherwise it goes, and its number is noted for the
            // renumbering.
            auto const store = value_of(lines, section, "StoreID");
            if (swap && store && !store->empty()) {
                fates[s] = Fate::Repoint;
            } else {
                fates[s] = Fate::Drop;
                dropped_numbers.push_back(*section.profile_number);
            }
            continue;
        } else if (!section.name.starts_with("Install")) {
            continue;
        }
        {
            auto const path = value_of(lines, section, "Default");
            if (!path || path->empty())
                continue;
            fs::path const folder = fs::path(*path).is_absolute() ? fs::path(*path) : data_folder / *path;
            if (same_folder(folder, target))
                fates[s] = swap ? Fate::Repoint : Fate::Drop;
        }
    }
    // None tells the caller that no section named the target, so there is nothing to write.
    if (std::all_of(fates.begin(), fates.end(), [](Fate fate) { return fate == Fate::Keep; }))
        return std::nullopt;

    std::string out;
    out.reserve(text.size());
    for (std::size_t s = 0; s < sections.size(); ++s) {
        auto const& section = sections[s];
        if (fates[s] == Fate::Drop)
            continue;
        for (auto i = section.begin; i < section.end; ++i) {
            auto const& line = lines[i];
            auto const end = line_end(line.raw);
            bool const profile_section = kind == IniFile::Profiles && section.profile_number;
            if (i == section.begin && profile_section && !dropped_numbers.empty()) {
                // Firefox reads Profile0, Profile1 and so on and stops at the first missing
                // number, so gaps must be closed. A header moves down by the count of dropped
                // numbers below its own: with 1 and 3 dropped, Profile2 becomes Profile1 and
                // Profile4 becomes Profile2.
                auto const below = std::count_if(dropped_numbers.begin(), dropped_numbers.end(),
                    [&](int n) { return n < *section.profile_number; });
                if (below > 0) {
                    auto const indent = line.raw.substr(0, line.raw.find('['));
                    auto const close = line.raw.find(']');
                    // Text after the bracket is kept, line end included; a header without a
                    // closing bracket gains one and keeps just its line end.
                    auto const rest = close == std::string_view::npos ? end : line.raw.substr(close + 1);
                    out += std::string(indent) + "[Profile" + std::to_string(*section.profile_number - below)
                        + "]";
                    out += rest;
                    continue;
                }
            }
            if (fates[s] == Fate::Repoint) {
                auto const content = line.content;
                if (profile_section && content.starts_with("Path=")) {
                    out += "Path=" + swap->path + std::string(end);
                    // IsRelative follows the new path; a section without one reads it as relative.
                    if (!value_of(lines, section, "IsRelative") && !swap->relative)
                        out += "IsRelative=0" + std::string(end);
                    continue;
                }
                if (profile_section && content.starts_with("IsRelative=")) {
                    out += std::string("IsRelative=") + (swap->relative ? "1" : "0") + std::string(end);
                    continue;
                }
                // Default holds a folder only in install sections; in a profile section it is a
                // flag (Default=1) and is copied unchanged.
                if (!profile_section && content.starts_with("Default=")) {
                    out += "Default=" + swap->path + std::string(end);
                    continue;
                }
            }
            out += line.raw;
        }
    }
    return out;
}

} // namespace pellora
