// core/discovery/profile_source_store.h: the user's list of profile source folders, kept in a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace pellora {

// The largest sources file read: far above any list a user makes (20,000 folders take about 2 MB), so no
// real list is ever refused for its size.
inline constexpr std::size_t kSourcesFileCap = std::size_t { 64 } << 20;

// What the window is told, once, about a sources file that could not be read whole.
struct SourcesNotice {
    // What was wrong with it: "it is not a JSON list of folders", "larger than 64 MiB", a system text ...
    std::string problem;
    // Where its bytes were kept (keep_damaged_copy); none when it could not be copied or, for a file that
    // cannot be read at all, is left as it is.
    std::optional<std::filesystem::path> copy;
    // The whole text the window shows.
    std::string message;

    bool operator==(SourcesNotice const&) const = default;
};

struct ProfileSourceStore {
    // The sources file (profile_sources_file).
    std::filesystem::path file;
    // Canonical folder paths, in the order they were added.
    std::vector<std::string> sources;
    // Set when the file was found damaged or unreadable (at start-up or before a change), until taken.
    std::optional<SourcesNotice> notice;
    // The copy a notice has named, so a file that stays damaged is told of once.
    std::optional<std::filesystem::path> told_copy;

    bool operator==(ProfileSourceStore const&) const = default;

    // The store of the sources file; empty when the file is missing, unreadable or malformed. A file that
    // is there but cannot be read whole (malformed, too large, not text) is first kept aside with
    // keep_damaged_copy, and the notice says so. Never fails.
    [[nodiscard]] static ProfileSourceStore load(std::filesystem::path const& file);

    // Replaces the sources file with this store, atomically. Fails with "Failed to save the sources file:
    // <system text>".
    [[nodiscard]] Result<> save() const;

    // Appends the folder's canonical path unless it is already listed, then saves. Fails with
    // "Invalid path '<path>': <system text>", "Not a directory: <path>" or the errors of a change; when only
    // the save failed the new entry stays in the list.
    [[nodiscard]] Result<> add(std::filesystem::path const& path);

    // Drops every entry that equals the text exactly (no resolving), then saves whether or not one was
    // dropped. Fails with the errors of a change.
    [[nodiscard]] Result<> remove(std::string const& path);

    // A change reads the file again under the lock first. One that cannot be read whole is kept aside
    // before anything is written (and the notice set), so nothing the user had is ever lost; one that
    // cannot be read at all, or whose bytes cannot be kept aside, is left as it is and the change fails
    // with "Failed to save the sources file: ..." saying why.

    // The notice, once: later calls answer none until the file is found damaged again.
    [[nodiscard]] std::optional<SourcesNotice> take_notice();
};

// "profile_sources.json" in the application data folder `data`, which is created (with its parents) when
// it is missing; a folder that cannot be created makes the following read or write fail instead.
[[nodiscard]] std::filesystem::path profile_sources_file(std::filesystem::path const& data);

// The file's text: {"sources": [...]} pretty-printed with two-blank indents and no final line feed.
[[nodiscard]] std::string profile_sources_text(std::vector<std::string> const& sources);

// The list of a sources file's text: an object whose one "sources" member is an array of strings (other
// members ignored); none when the text is anything else, "sources" appears twice included.
[[nodiscard]] std::optional<std::vector<std::string>> parse_profile_sources(std::string_view text);

} // namespace pellora
