// core/bridge/commands/discovery.h: the bodies of the commands of profile sources and discovered profiles
// that do more than call one function: the source list under its lock, discovery on a copy of it, and
// deletions that tell how far they are.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/discovery/detected_profile.h"
#include "core/record.h"

namespace pellora {

// What the window is told about a sources file that was found damaged or unreadable.
struct SourcesFileNotice {
    std::filesystem::path file;
    std::string problem;
    std::optional<std::filesystem::path> copy;
    std::string message;
};

template <> struct RecordOf<SourcesFileNotice> {
    using N = SourcesFileNotice;
    static constexpr std::string_view name = "SourcesNotice";
    static constexpr auto members = std::tuple { member("file", &N::file), member("problem", &N::problem),
        member("copy", &N::copy), member("message", &N::message) };
};

} // namespace pellora

namespace pellora::commands {

[[nodiscard]] Result<std::vector<std::string>> list_sources(Context& context);

// The notice about the sources file (found damaged or unreadable at start-up, or by a change since), once;
// none otherwise.
[[nodiscard]] Result<std::optional<SourcesFileNotice>> take_sources_notice(Context& context);

// Each answers the store's list after the change.
[[nodiscard]] Result<std::vector<std::string>> add_source(
    Context& context, std::filesystem::path const& path);
[[nodiscard]] Result<std::vector<std::string>> remove_source(Context& context, std::string const& path);

// Discovery over the browsers' folders and a copy of the source list, taken under the lock.
[[nodiscard]] Result<std::vector<DetectedProfile>> list_all_source_profiles(Context& context);

// With a request id, delete_progress answers how far the deletion has come while it runs. Fails only when
// a deletion of the same id is running already.
[[nodiscard]] Result<std::vector<std::string>> delete_source_profiles(
    Context& context, std::vector<std::string> const& paths, std::optional<std::string> const& request_id);

} // namespace pellora::commands
