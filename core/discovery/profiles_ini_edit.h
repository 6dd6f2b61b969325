// core/discovery/profiles_ini_edit.h: a Firefox-family "profiles.ini" or "installs.ini" without one
// profile folder, every other byte of the file kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellora {

// What becomes of the sections that name the profile folder `target` (paths taken from `data_folder`, the
// folder holding the file, as Firefox takes them):
// - a [ProfileN] section whose Path is `target` is removed, and the sections numbered above it move down by
//   one, so that the numbers stay without a gap (Firefox stops reading at the first missing number); but
//   when `replacement` is given and the section stands for a profile group (it has a StoreID), its Path
//   (and IsRelative) names `replacement` instead: the group's entry follows another of its members;
// - an [Install...] section whose Default is `target` names `replacement` instead, or is removed without
//   one.
// Lines keep their own line ends; nothing else changes. None when no section names `target`.
// In "installs.ini" (IniFile::Installs) every section is an install's, named by the install alone.
enum class IniFile { Profiles, Installs };
[[nodiscard]] std::optional<std::string> profiles_ini_without(std::string_view text,
    std::filesystem::path const& data_folder, std::filesystem::path const& target,
    std::optional<std::filesystem::path> const& replacement = std::nullopt, IniFile kind = IniFile::Profiles);

} // namespace pellora
