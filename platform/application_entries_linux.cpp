#include "platform/application_entries.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/desktop_entry.h"
#include "platform/run_tool.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

namespace fs = std::filesystem;

namespace {

constexpr char kUpdateCache[] = "/usr/bin/update-desktop-database";
// Pellora's entries are all named so; no other entry names its launcher.
constexpr std::string_view kOwnEntryPrefix = "pellora";
constexpr std::size_t kEntryCap = std::size_t { 1 } << 20;

// Points `link` at `target`, replacing whatever link was there in one step.
Expected<void> replace_link(fs::path const& link, fs::path const& target)
{
    std::error_code ec;
    fs::create_directories(link.parent_path(), ec);
    if (ec)
        return tl::unexpected(ec);
    auto const temporary
        = link.parent_path() / ("." + link.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        return last_failure();
    if (::rename(temporary.c_str(), link.c_str()) != 0) {
        auto const error = last_error();
        ::unlink(temporary.c_str());
        return tl::unexpected(error);
    }
    return {};
}

// The bytes of a regular file of at most kEntryCap bytes, opened without waiting and without following a
// link at its name; none for anything else.
std::optional<std::string> read_entry(int folder, char const* name)
{
    UniqueFd fd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat info { };
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)
        || static_cast<std::size_t>(info.st_size) > kEntryCap)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        auto const n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

Expected<std::string> program_exec_word(LinkDesktop const& desktop)
{
    if (desktop.applications.empty())
        return tl::unexpected(make_error_code(LinkHandlerError::UnknownDesktop));
    auto const program = desktop.program.string();
    if (desktop.program.empty() || !exec_word(program))
        return tl::unexpected(make_error_code(LinkHandlerError::UnfitProgramPath));
    if (is_plain_exec_word(program))
        return program;
    if (!desktop.launcher.empty() && is_plain_exec_word(desktop.launcher.string())) {
        if (auto linked = replace_link(desktop.launcher, desktop.program); !linked)
            return tl::unexpected(linked.error());
        return desktop.launcher.string();
    }
    return *exec_word(program);
}

void refresh_entry_cache(LinkDesktop const& desktop)
{
    struct stat cache { };
    if (desktop.applications.empty()
        || ::lstat((desktop.applications / "mimeinfo.cache").c_str(), &cache) != 0)
        return;
    (void)run_tool(kUpdateCache, { "-q", desktop.applications.string() }, desktop.tool_environment);
}

void remove_unused_launcher(LinkDesktop const& desktop)
{
    struct stat launcher { };
    if (desktop.launcher.empty() || ::lstat(desktop.launcher.c_str(), &launcher) != 0
        || !S_ISLNK(launcher.st_mode))
        return;
    UniqueFd folder(::open(desktop.applications.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
        DIR* listing = ::fdopendir(::dup(folder.get()));
        if (!listing)
            return;
        auto const named = desktop.launcher.string();
        bool used = false;
        while (auto* entry = ::readdir(listing)) {
            std::string_view const name = entry->d_name;
            if (!name.starts_with(kOwnEntryPrefix) || !name.ends_with(".desktop"))
                continue;
            auto const content = read_entry(folder.get(), entry->d_name);
            if (content && content->find(named) != std::string::npos) {
                used = true;
                break;
            }
        }
        ::closedir(listing);
        if (used)
            return;
    }
    (void)::unlink(desktop.launcher.c_str());
}

} // namespace pellora::platform
