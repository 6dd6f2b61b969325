/*
 * Takes the mount points out of mountinfo text line by line, undoing the octal escapes in each
 * path. It works on the text alone and opens no file.
 */
#include "platform/mount_points.h"

#include <cctype>
#include <string>

namespace pellora::platform {

namespace {

int octal_digit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

std::string unescaped(std::string_view field)
{
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash without three octal digits after it inside the field is kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            int const a = octal_digit(field[i + 1]), b = octal_digit(field[i + 2]),
                      c = octal_digit(field[i + 3]);
            if (a >= 0 && b >= 0 && c >= 0) {
                // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
                text += static_cast<char>(a * 64 + b * 8 + c);
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

} // namespace

std::vector<std::filesystem::path> mount_points_in_mountinfo(std::string_view table)
{
    std::vector<std::filesystem::path> points;
    while (!table.empty()) {
        auto const end = table.find('\n');
        auto line = table.substr(0, end);
        // A last line without a newline empties the table, which ends the loop.
        table = end == std::string_view::npos ? std::string_view {} : table.substr(end + 1);
        // mount id, parent id, major:minor, root, mount point, ...
        for (int field = 0; field < 4 && !line.empty(); ++field) {
            // Each turn drops one field; a line with too few ends up empty and is skipped below.
            auto const blank = line.find(' ');
            line = blank == std::string_view::npos ? std::string_view {} : line.substr(blank + 1);
        }
        // The field is cut before unescaping, since a blank decoded from the path would otherwise
        // end it early.
        auto const point = line.substr(0, line.find(' '));
        if (!point.empty() && point.front() == '/')
            points.emplace_back(unescaped(point));
    }
    return points;
}

} // namespace pellora::platform
