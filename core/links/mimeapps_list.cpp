/*
 * Looks up and edits single key lines in a text made of groups, without building a model of it, so
 * that untouched lines can be written back from their original bytes. The text is split into views
 * of body and line end, and small helpers tell headers and entries from other lines. Lookup stops
 * at the first match; the setter first marks which lines to replace or drop, then assembles the
 * output and adds what is missing. The id helpers work on a value alone, before or after such an
 * edit.
 */
#include "core/links/mimeapps_list.h"

namespace pellora {

namespace {

// Both parts are views into the text given to split_lines, which must outlive them. Joined, they
// give back the original bytes.
struct Line {
    std::string_view body; // without its line end
    std::string_view end; // "\n", "\r\n" or empty for a last line without one
};

// Text that ends in a line feed yields no extra empty line, and a last line without one has an
// empty end: "a\r\nb" gives "a" with "\r\n" and "b" with nothing.
std::vector<Line> split_lines(std::string_view text)
{
    std::vector<Line> lines;
    while (!text.empty()) {
        auto const newline = text.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back({ text, {} });
            break;
        }
        auto body = text.substr(0, newline);
        std::size_t end_length = 1;
        if (!body.empty() && body.back() == '\r') {
            body.remove_suffix(1);
            end_length = 2;
        }
        // `body` has already lost its '\r' here, so its size is the offset at which the line end
        // starts.
        lines.push_back({ body, text.substr(body.size(), end_length) });
        text.remove_prefix(newline + 1);
    }
    return lines;
}

std::string_view blank_trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The group a header line opens, or none for any other line.
std::optional<std::string_view> header_name(std::string_view body)
{
    auto const trimmed = blank_trimmed(body);
    // The size test must come first, as front() and back() need a non-empty view. Blanks inside
    // the brackets belong to the name: "[ A ]" opens " A ", not "A".
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return std::nullopt;
    return trimmed.substr(1, trimmed.size() - 2);
}

bool is_entry(std::string_view body)
{
    auto const trimmed = blank_trimmed(body);
    return !trimmed.empty() && trimmed.front() != '#' && trimmed.find('=') != std::string_view::npos;
}

// Call this and entry_value only after is_entry: without a '=' both would return the whole line.
std::string_view entry_key(std::string_view body) { return blank_trimmed(body.substr(0, body.find('='))); }

// Only the first '=' separates, so "a = b=c" has the value "b=c".
std::string_view entry_value(std::string_view body) { return blank_trimmed(body.substr(body.find('=') + 1)); }

// The line end of a line that is added after `line`: the same as that line's, or "\n".
std::string_view line_end_after(Line const* line) { return line && !line->end.empty() ? line->end : "\n"; }

} // namespace

std::optional<std::string> mimeapps_value(std::string_view text, std::string_view group, std::string_view key)
{
    bool inside = false;
    for (auto const& line : split_lines(text)) {
        if (auto name = header_name(line.body)) {
            // Decided anew at each header, so a later group of the same name is searched too, and
            // lines before the first header never match.
            inside = *name == group;
            continue;
        }
        if (inside && is_entry(line.body) && entry_key(line.body) == key)
            return std::string(entry_value(line.body));
    }
    return std::nullopt;
}

bool has_mimeapps_group(std::string_view text, std::string_view group)
{
    for (auto const& line : split_lines(text)) {
        if (auto name = header_name(line.body); name && *name == group)
            return true;
    }
    return false;
}

std::string with_mimeapps_value(std::string_view text, std::string_view group, std::string_view key,
    std::optional<std::string> const& value, bool drop_empty_group)
{
    auto const lines = split_lines(text);
    std::vector<std::optional<std::string>> bodies(lines.size()); // a new body, where one is set
    std::vector<bool> keep(lines.size(), true);
    bool set = false;
    std::optional<std::size_t> insert_after; // the last non-blank line of the first such group
    // Each such group: its header and its lines, to drop a group left empty.
    struct Group {
        std::size_t header;
        std::vector<std::size_t> members;
    };
    std::vector<Group> groups;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto const body = lines[i].body;
        if (auto name = header_name(body)) {
            inside = *name == group;
            if (inside) {
                groups.push_back({ i, {} });
                // Starting at the header gives a group without any lines a place for the new
                // entry.
                if (groups.size() == 1)
                    insert_after = i;
            }
            continue;
        }
        if (!inside)
            continue;
        groups.back().members.push_back(i);
        // Blank lines do not move the place, so a new entry lands right under the group's last
        // content and the gap before the next group stays.
        if (groups.size() == 1 && !blank_trimmed(body).empty())
            insert_after = i;
        if (!is_entry(body) || entry_key(body) != key)
            continue;
        // Readers differ on which of two equal keys counts, so a value that is set stands alone; and it is
        // written without blanks around the '=', which some readers do not take.
        if (value && !set) {
            bodies[i] = std::string(key) + "=" + *value;
            set = true;
        } else {
            // Reached by further lines of a key that is already set, and by every matching line
            // when there is no value.
            keep[i] = false;
        }
    }
    if (!value && drop_empty_group) {
        for (auto const& g : groups) {
            // Lines dropped above count as gone. A group of that name that was already empty
            // before the call is dropped as well.
            bool empty = true;
            for (auto member : g.members)
                empty = empty && (!keep[member] || blank_trimmed(lines[member].body).empty());
            if (!empty)
                continue;
            keep[g.header] = false;
            for (auto member : g.members)
                keep[member] = false;
            // The blank lines that set it apart go with it.
            for (auto i = g.header; i > 0 && blank_trimmed(lines[i - 1].body).empty(); --i)
                keep[i - 1] = false;
        }
    }

    std::string out;
    auto const emit = [&](std::size_t i) {
        // The line end comes from the original line even when the body is new, so a replaced entry
        // in a "\r\n" file keeps "\r\n".
        out += bodies[i] ? std::string_view(*bodies[i]) : lines[i].body;
        out += lines[i].end;
    };
    auto const added_line = std::string(key) + "=" + value.value_or("");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (keep[i])
            emit(i);
        // Without such a group insert_after is empty and equals no index, which leaves the work to
        // the block after the loop.
        if (value && !set && insert_after == i) {
            auto const eol = line_end_after(&lines[i]);
            // The line before may be the last one without a line end; the new entry would
            // otherwise be joined to it.
            if (!out.empty() && out.back() != '\n')
                out += eol;
            out += added_line;
            out += eol;
            set = true;
        }
    }
    if (value && !set) {
        auto const eol = line_end_after(lines.empty() ? nullptr : &lines.back());
        if (!out.empty() && out.back() != '\n')
            out += eol;
        // Sets the new group apart by one blank line unless there is one already. Adding k=v in
        // group B to "[A]\nx=1" gives "[A]\nx=1\n\n[B]\nk=v\n".
        if (!out.empty() && !out.ends_with(std::string(eol) + std::string(eol)) && out != eol)
            out += eol;
        out += "[" + std::string(group) + "]";
        out += eol;
        out += added_line;
        out += eol;
    }
    return out;
}

// The last id needs no ';' after it, and blanks alone count as empty: "a.desktop; ; b.desktop"
// gives two ids.
std::vector<std::string> mimeapps_ids(std::string_view value)
{
    std::vector<std::string> ids;
    while (!value.empty()) {
        auto const end = value.find(';');
        auto const id = blank_trimmed(value.substr(0, end));
        if (!id.empty())
            ids.emplace_back(id);
        if (end == std::string_view::npos)
            break;
        value.remove_prefix(end + 1);
    }
    return ids;
}

// An empty list gives an empty string, which with_mimeapps_value still writes as "key="; to remove
// the key, pass it no value.
std::string mimeapps_value_of(std::vector<std::string> const& ids)
{
    std::string value;
    for (auto const& id : ids)
        value += id + ";";
    return value;
}

} // namespace pellora
