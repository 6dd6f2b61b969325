/*
 * Reads and edits desktop entry text line by line, so comments, order and unknown keys survive a
 * change. The readers and writers share one view of what a group header and a key line are, which
 * keeps a value that was written findable again. entry_string escapes a value for writing and
 * entry_value undoes it; with_entry_value does no escaping of its own. Only the first group of a
 * given name is read or changed.
 */
#include "core/desktop/desktop_entry_text.h"

#include <algorithm>

#include "core/text.h"

namespace pellora {

namespace {

struct Line {
    std::string_view text; // without its "\n"
    bool ended = false; // whether a "\n" followed it
};

// The lines are views into the entry, which must outlive them. A final "\n" makes no extra empty
// line: "a\nb\n" gives two lines, and so does "a\nb".
std::vector<Line> lines_of(std::string_view entry)
{
    std::vector<Line> lines;
    while (!entry.empty()) {
        auto const end = entry.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back({ entry, false });
            break;
        }
        lines.push_back({ entry.substr(0, end), true });
        entry.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view without_return(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

// The group's name when the line opens one.
std::optional<std::string_view> group_of(std::string_view line)
{
    // White space after the "]" is tolerated but not before the "[", so "[A] " opens the group A
    // and " [A]" opens none. The size check below also keeps front() and back() off an empty line.
    line = without_return(line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return line.substr(1, line.size() - 2);
}

// The key of a "Key=value" line (white space around "=" allowed) and its value.
std::optional<std::pair<std::string_view, std::string_view>> key_of(std::string_view line)
{
    line = without_return(line);
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    // The first "=" divides the line, so "Exec=run --mode=x" gives the key "Exec" and the value
    // "run --mode=x".
    auto const equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    auto key = line.substr(0, equals);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.remove_suffix(1);
    auto value = line.substr(equals + 1);
    // Only leading white space goes; what trails the value is part of it.
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    return std::pair { key, value };
}

std::string unescaped(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        // The increment consumes the escaped character as well, so two backslashes followed by "n"
        // give one backslash and an "n", not a line break.
        switch (value[++i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            text += value[i];
        }
    }
    return text;
}

void append_line(std::string& out, Line const& line)
{
    // The break is added even to a last line that had none, so whatever is appended next starts on
    // a line of its own.
    out += line.text;
    out += '\n';
}

} // namespace

std::string entry_string(std::string_view text)
{
    // Invalid UTF-8 is replaced before escaping, so the loop sees only well-formed text.
    auto const valid = lossy_utf8(text);
    std::string value;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative, pass for control characters
        // below and be dropped, which would break every non-ASCII letter.
        auto const c = static_cast<unsigned char>(valid[i]);
        // A space the value starts with (also after characters left out) would be read as the space
        // after "=".
        if (c == ' ' && value.empty())
            value += "\\s";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else if (c == '\\')
            value += "\\\\";
        else if (c < 0x20 || c == 0x7f)
            continue;
        else
            value += static_cast<char>(c);
    }
    return value;
}

std::optional<std::string> entry_value(std::string_view entry, std::string_view group, std::string_view key)
{
    bool in_group = false;
    bool seen_group = false;
    for (auto const& line : lines_of(entry)) {
        if (auto name = group_of(line.text)) {
            // Reaching another header after the group ends the search, so a key in a later group
            // of the same name is not found.
            if (seen_group && in_group)
                return std::nullopt;
            in_group = *name == group;
            seen_group = seen_group || in_group;
            continue;
        }
        if (!in_group)
            continue;
        if (auto pair = key_of(line.text); pair && pair->first == key)
            return unescaped(pair->second);
    }
    return std::nullopt;
}

std::vector<std::string> entry_list(std::string_view value)
{
    std::vector<std::string> items;
    while (!value.empty()) {
        // Without another ";" the search gives npos, which is cut down to the length so that the
        // rest becomes the last item. Empty items are skipped: "a;;b;" gives "a" and "b".
        auto const end = std::min(value.find(';'), value.size());
        if (end > 0)
            items.emplace_back(value.substr(0, end));
        value.remove_prefix(std::min(end + 1, value.size()));
    }
    return items;
}

std::string with_entry_value(std::string_view entry, std::string_view group, std::string_view key,
    std::optional<std::string_view> const& value)
{
    auto const lines = lines_of(entry);
    std::string out;
    bool in_group = false;
    bool seen_group = false;
    bool done = false;
    // Works once: the first call settles the key, later ones add nothing. Without a value it only
    // marks the key as settled, which is how a key gets removed. The value goes in unchanged, so
    // it must already be escaped.
    auto const add_here = [&] {
        if (value && !done)
            out += std::string(key) + "=" + std::string(*value) + "\n";
        done = true;
    };
    for (auto const& line : lines) {
        if (auto name = group_of(line.text)) {
            // The group ends here without the key having turned up, so it is added just before the
            // next header, after any blank lines that close the group.
            if (in_group)
                add_here();
            // A second group of the same name is copied through unchanged.
            in_group = !seen_group && *name == group;
            seen_group = seen_group || in_group;
            append_line(out, line);
            continue;
        }
        // The key's first line takes the value; a repeat of the key in the group (which readers take in
        // different ways) goes.
        if (in_group) {
            if (auto pair = key_of(line.text); pair && pair->first == key) {
                add_here();
                continue;
            }
        }
        append_line(out, line);
    }
    // When the group is the last one, no header follows to trigger the addition.
    if (in_group)
        add_here();
    // The group does not exist: the entry comes back byte for byte, and no group is created for
    // the value.
    if (!done)
        return std::string(entry);
    return out;
}

std::string with_groups_replaced(
    std::string_view entry, std::string_view prefix, std::vector<EntryGroup> const& groups)
{
    std::string out;
    bool dropping = false;
    for (auto const& line : lines_of(entry)) {
        // Dropping lasts until a header with another prefix. Lines before the first header are
        // kept, and an empty prefix would drop every group.
        if (auto name = group_of(line.text))
            dropping = name->starts_with(prefix);
        if (!dropping)
            append_line(out, line);
    }
    // The blank lines that stood before a dropped group at the end go with it.
    while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n')
        out.pop_back();
    return out + entry_groups_text(groups);
}

std::string entry_groups_text(std::vector<EntryGroup> const& groups)
{
    std::string text;
    for (auto const& group : groups) {
        // Each group brings its own blank line in front; as with_groups_replaced trims the blank
        // lines at the end first, repeated replacing does not pile them up.
        text += "\n[" + group.name + "]\n";
        for (auto const& line : group.lines)
            text += line + "\n";
    }
    return text;
}

} // namespace pellora
