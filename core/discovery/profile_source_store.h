// core/discovery/profile_source_store.h: the user's list of profile source folders, kept in a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace pellora {

struct ProfileSourceStore {
    // The sources file (profile_sources_file).
    std::filesystem::path file;
    // Canonical folder paths, in the order they were added.
    std::vector<std::string> sources;

    bool operator==(ProfileSourceStore const&) const = default;

    // The store of the sources file; empty when the file is missing, unreadable or malformed. Never fails.
    [[nodiscard]] static ProfileSourceStore load(std::filesystem::path const& file);

    // Replaces the sources file with this store, atomically. Fails with the system's error text.
    [[nodiscard]] Result<> save() const;

    // Appends the folder's canonical path unless it is already listed, then saves. Fails with
    // "Invalid path '<path>': <system text>", "Not a directory: <path>" or the error of save; when only the
    // save failed the new entry stays in the list.
    [[nodiscard]] Result<> add(std::string const& path);

    // Drops every entry that equals the text exactly (no resolving), then saves whether or not one was
    // dropped. Fails with the error of save.
    [[nodiscard]] Result<> remove(std::string const& path);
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
