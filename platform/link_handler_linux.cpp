#include "platform/link_handler.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_dirs.h"
#include "platform/desktop_entry.h"
#include "platform/expected.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

namespace fs = std::filesystem;

namespace {

constexpr char kEntryName[] = "pellora-links.desktop";
constexpr char kXdgMime[] = "/usr/bin/xdg-mime";
constexpr char kUpdateCache[] = "/usr/bin/update-desktop-database";

tl::unexpected<std::error_code> failure(std::error_code error) { return tl::unexpected(error); }
tl::unexpected<std::error_code> failure(LinkHandlerError error)
{
    return tl::unexpected(make_error_code(error));
}

bool known(LinkDesktop const& desktop)
{
    return !desktop.applications.empty() && !desktop.defaults_list.empty();
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Writes the bytes beside the file and renames them over it, so the desktop never reads half an entry.
Expected<void> replace_file(fs::path const& file, std::string const& content)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return failure(ec);
    auto const temporary
        = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!fd.valid())
        return failure(last_error());
    std::string_view rest = content;
    while (!rest.empty()) {
        auto const n = ::write(fd.get(), rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            auto const error = last_error();
            ::unlink(temporary.c_str());
            return failure(error);
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd.get()) != 0 || fd.close() != 0 || ::rename(temporary.c_str(), file.c_str()) != 0) {
        auto const error = last_error();
        ::unlink(temporary.c_str());
        return failure(error);
    }
    return {};
}

// Points `link` at `target`, replacing whatever link was there in one step.
Expected<void> replace_link(fs::path const& link, fs::path const& target)
{
    std::error_code ec;
    fs::create_directories(link.parent_path(), ec);
    if (ec)
        return failure(ec);
    auto const temporary
        = link.parent_path() / ("." + link.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0)
        return failure(last_error());
    if (::rename(temporary.c_str(), link.c_str()) != 0) {
        auto const error = last_error();
        ::unlink(temporary.c_str());
        return failure(error);
    }
    return {};
}

// The word the entry starts the program with: its own path when that is plain, else the launcher link
// to it (made here) when the launcher's path is plain, else the path quoted by the Desktop Entry rules,
// which GLib and KDE read, though xdg-utils' generic rules cannot.
Expected<std::string> program_word(LinkDesktop const& desktop)
{
    auto const program = desktop.program.string();
    if (is_plain_exec_word(program))
        return program;
    if (!desktop.launcher.empty() && is_plain_exec_word(desktop.launcher.string())) {
        if (auto linked = replace_link(desktop.launcher, desktop.program); !linked)
            return failure(linked.error());
        return desktop.launcher.string();
    }
    auto quoted = exec_word(program);
    if (!quoted)
        return failure(LinkHandlerError::UnfitProgramPath);
    return *quoted;
}

// The folder's cache of which entry takes which types, where the user has one: a reader that finds it
// trusts it over the entries themselves. None is made where there was none, so turning the handler off
// leaves the folder as it was.
void update_entry_cache(LinkDesktop const& desktop)
{
    struct stat cache { };
    if (::lstat((desktop.applications / "mimeinfo.cache").c_str(), &cache) != 0)
        return;
    (void)run_tool(kUpdateCache, { "-q", desktop.applications.string() }, desktop.tool_environment);
}

std::vector<std::string> desktop_names()
{
    std::vector<std::string> names;
    char const* value = std::getenv("XDG_CURRENT_DESKTOP");
    std::string_view rest = value ? value : "";
    while (!rest.empty()) {
        auto const end = std::min(rest.find(':'), rest.size());
        std::string name(rest.substr(0, end));
        std::transform(name.begin(), name.end(), name.begin(),
            [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        // Only a name that is one file name: nothing of it may climb out of the folder.
        if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..")
            names.push_back(std::move(name));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return names;
}

} // namespace

LinkDesktop native_link_desktop()
{
    auto const env = current_environment();
    auto const home = env.home.value_or(fs::path());
    if (home.empty() && (!env.xdg_data_home || !env.xdg_config_home))
        return {};
    auto const data = env.xdg_data_home ? *env.xdg_data_home : home / ".local/share";
    auto const config = env.xdg_config_home ? *env.xdg_config_home : home / ".config";
    LinkDesktop desktop;
    desktop.applications = data / "applications";
    desktop.defaults_list = config / "mimeapps.list";
    for (auto const& name : desktop_names())
        desktop.desktop_lists.push_back(config / (name + "-mimeapps.list"));
    desktop.launcher = app_data_dir(env) / "bin" / "pellora";
    if (auto program = own_executable())
        desktop.program = *program;
    return desktop;
}

std::string own_link_handler_id() { return kEntryName; }

Expected<std::string> default_link_handler(LinkDesktop const& desktop, std::string const& scheme)
{
    if (!known(desktop))
        return failure(LinkHandlerError::UnknownDesktop);
    auto ran
        = run_tool(kXdgMime, { "query", "default", "x-scheme-handler/" + scheme }, desktop.tool_environment);
    if (!ran)
        return failure(ran.error());
    if (ran->status != 0)
        return failure(LinkHandlerError::ToolFailed);
    return trimmed(ran->out);
}

Expected<void> install_link_entry(LinkDesktop const& desktop)
{
    if (!known(desktop))
        return failure(LinkHandlerError::UnknownDesktop);
    if (desktop.program.empty() || !exec_word(desktop.program.string()))
        return failure(LinkHandlerError::UnfitProgramPath);
    auto word = program_word(desktop);
    if (!word)
        return failure(word.error());
    std::string const entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Pellora\n"
                              "Comment=Open the link in a browser profile\n"
                              "Exec="
        + *word
        + " %u\n"
          "Icon=pellora\n"
          "Terminal=false\n"
          "NoDisplay=true\n"
          "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    if (auto written = replace_file(desktop.applications / kEntryName, entry); !written)
        return written;
    update_entry_cache(desktop);
    return {};
}

Expected<void> remove_link_entry(LinkDesktop const& desktop)
{
    if (!known(desktop))
        return failure(LinkHandlerError::UnknownDesktop);
    if (::unlink((desktop.applications / kEntryName).c_str()) != 0 && errno != ENOENT)
        return failure(last_error());
    // Only a link is ever put there.
    struct stat launcher { };
    if (!desktop.launcher.empty() && ::lstat(desktop.launcher.c_str(), &launcher) == 0
        && S_ISLNK(launcher.st_mode))
        (void)::unlink(desktop.launcher.c_str());
    update_entry_cache(desktop);
    return {};
}

Expected<fs::path> own_executable()
{
    std::error_code ec;
    auto path = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return failure(ec);
    return path;
}

} // namespace pellora::platform
