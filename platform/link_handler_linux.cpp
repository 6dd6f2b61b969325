#include "platform/link_handler.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app_dirs.h"
#include "platform/application_entries.h"
#include "platform/desktop_entry.h"
#include "platform/expected.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

namespace fs = std::filesystem;

namespace {

constexpr char kEntryName[] = "pellora-links.desktop";
constexpr char kXdgMime[] = "/usr/bin/xdg-mime";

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
    desktop.icons = data / "icons/hicolor";
    char const* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view rest = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    while (!rest.empty()) {
        auto const end = std::min(rest.find(':'), rest.size());
        // Only absolute folders: a relative one would be read from wherever Pellora was started.
        if (fs::path folder(rest.substr(0, end)); folder.is_absolute())
            desktop.system_applications.push_back(folder / "applications");
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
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
    auto word = program_exec_word(desktop);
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
    refresh_entry_cache(desktop);
    return {};
}

Expected<void> remove_link_entry(LinkDesktop const& desktop)
{
    if (!known(desktop))
        return failure(LinkHandlerError::UnknownDesktop);
    if (::unlink((desktop.applications / kEntryName).c_str()) != 0 && errno != ENOENT)
        return failure(last_error());
    // The profiles' own entries may still start Pellora through the link.
    remove_unused_launcher(desktop);
    refresh_entry_cache(desktop);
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
