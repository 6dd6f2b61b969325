// core/managed/import_staging.h: the hidden folder in the library that an import is copied into, so that
// only a whole copy ever becomes a profile.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_lock.h"
#include "core/result.h"
#include "platform/unique_fd.h"

namespace pellora {

class ImportStaging {
public:
    // Makes the folder ".import-<id>" in the library's base folder and holds its lock until this object
    // ends, so a start-up sweep of another process leaves it alone. Fails with the system's error text.
    [[nodiscard]] static Result<ImportStaging> create(
        std::filesystem::path const& base, std::string const& id);

    ImportStaging(ImportStaging&&) = default;
    ImportStaging& operator=(ImportStaging&&) = delete;
    // Removes the folder with everything copied into it unless it was published.
    ~ImportStaging();

    [[nodiscard]] std::filesystem::path path() const { return m_base_path / m_name; }

    // Renames the folder to the id: the profile appears whole or not at all. Fails with the system's
    // error text.
    [[nodiscard]] Result<void> publish();

private:
    ImportStaging() = default;

    std::filesystem::path m_base_path;
    platform::UniqueFd m_base;
    std::string m_id;
    std::string m_name;
    FileLock m_lock;
    bool m_staged = false;
};

// The names that copies still being made into the base folder will have: the ".profile-name" each staging
// folder holds (a clone writes its chosen name there first, so two clones running at once never choose the
// same one). Staging folders without one are left out.
[[nodiscard]] std::vector<std::string> names_being_copied(std::filesystem::path const& base);

// Removes, with everything in them, the staging folders in the base folder whose import ended without
// finishing (its process is gone: no one holds the folder's lock). Imports still running are left alone.
void sweep_stale_imports(std::filesystem::path const& base);

} // namespace pellora
