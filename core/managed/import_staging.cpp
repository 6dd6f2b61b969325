#include "core/managed/import_staging.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "core/files/folder_walk.h"
#include "core/files/remove_tree.h"
#include "core/files/whole_file.h"
#include "core/log.h"
#include "core/managed/profile_files.h"
#include "core/text.h"
#include "platform/folder_handle.h"

namespace pellora {

namespace fs = std::filesystem;
using platform::UniqueFd;

namespace {

constexpr char kStagingPrefix[] = ".import-";

void remove_staging(int base, std::string const& name, fs::path const& shown)
{
    if (auto removed = remove_tree_at(base, name, shown); !removed)
        log::get("pellora_lib::profile_manager")
            ->warn("Failed to remove the unfinished import {}: {}", path_text(shown), removed.error().text);
}

} // namespace

Result<ImportStaging> ImportStaging::create(fs::path const& base, std::string const& id)
{
    ImportStaging staging;
    staging.m_base_path = base;
    staging.m_id = id;
    staging.m_name = kStagingPrefix + id;
    staging.m_base = UniqueFd(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!staging.m_base.valid())
        return fail(errno_text(errno));
    if (::mkdirat(staging.m_base.get(), staging.m_name.c_str(), 0777) != 0)
        return fail(errno_text(errno));
    staging.m_staged = true;
    auto folder = platform::open_folder(staging.m_base.get(), staging.m_name.c_str());
    if (!folder)
        return fail(error_text(folder.error()));
    auto lock = FileLock::wait_for(std::move(*folder));
    if (!lock)
        return fail(lock.error());
    staging.m_lock = std::move(*lock);
    // A sweep that started before the lock was taken may have removed the folder meanwhile.
    auto held = platform::identify(staging.m_lock.fd());
    auto named = platform::identify_at(staging.m_base.get(), staging.m_name.c_str());
    if (!held || !named || !held->same_file(*named))
        return fail(errno_text(ENOENT));
    return staging;
}

ImportStaging::~ImportStaging()
{
    // Moving copies the bool, so a moved-from object still has m_staged set, and the check on
    // m_base is what keeps it from removing the new owner's folder. The lock is a member and is
    // thus still held while this body runs.
    if (m_staged && m_base.valid())
        remove_staging(m_base.get(), m_name, path());
}

Result<void> ImportStaging::publish()
{
    // If a folder with content already has the id as its name, the rename fails, m_staged stays
    // true and the destructor removes the copy.
    if (::renameat(m_base.get(), m_name.c_str(), m_base.get(), m_id.c_str()) != 0)
        return fail(errno_text(errno));
    m_staged = false;
    return {};
}

std::vector<std::string> names_being_copied(fs::path const& base)
{
    std::vector<std::string> names;
    UniqueFd folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return names;
    auto entries = list_folder(folder.get());
    if (!entries)
        return names;
    for (auto const& entry : *entries) {
        if (entry.type != S_IFDIR || !entry.name.starts_with(kStagingPrefix))
            continue;
        if (auto name = read_text_file(base / entry.name / kProfileNameFileName, Links::Refuse))
            names.push_back(std::move(*name));
    }
    return names;
}

void sweep_stale_imports(fs::path const& base)
{
    UniqueFd folder(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return;
    auto entries = list_folder(folder.get());
    if (!entries)
        return;
    std::vector<std::string> names;
    for (auto const& entry : *entries) {
        if (entry.type == S_IFDIR && entry.name.starts_with(kStagingPrefix))
            names.push_back(entry.name);
    }
    for (auto const& name : names) {
        auto staged = platform::open_folder(folder.get(), name.c_str());
        // The lock is held for as long as the sweep removes the folder, so no import can start in it.
        if (staged && try_lock(staged->get()))
            remove_staging(folder.get(), name, base / name);
    }
}

} // namespace pellora
