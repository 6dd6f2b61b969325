/*
 * Writes links as a flat argument list and reads it back; both directions rest on the same option
 * prefix and on a note standing before its link.
 */
#include "shell/common/pending_link.h"

#include <string_view>
#include <utility>

namespace pellora {

namespace {

constexpr std::string_view kNoteOption = "--link-note=";

} // namespace

std::vector<std::string> link_arguments(std::vector<PendingLink> const& links)
{
    std::vector<std::string> arguments;
    for (auto const& link : links) {
        if (link.note)
            arguments.push_back(std::string(kNoteOption) + *link.note);
        arguments.push_back(link.url);
    }
    return arguments;
}

std::vector<PendingLink> links_of_arguments(std::vector<std::string> const& arguments)
{
    std::vector<PendingLink> links;
    std::optional<std::string> note;
    for (auto const& argument : arguments) {
        if (argument.starts_with(kNoteOption)) {
            note = argument.substr(kNoteOption.size());
            continue;
        }
        // Tested after the note prefix, which starts with a dash too.
        if (argument.starts_with("-"))
            continue;
        // Taking the note empties it, so one link gets it; of two notes in a row the last wins,
        // and a trailing one is dropped.
        links.push_back({ argument, std::exchange(note, std::nullopt) });
    }
    return links;
}

} // namespace pellora
