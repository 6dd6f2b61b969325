#include "platform/link_handler.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/app_dirs.h"
#include "platform/run_tool.h"

namespace pellora::platform {

namespace fs = std::filesystem;

namespace {

constexpr char kEntryName[] = "pellora-links.desktop";
constexpr char kXdgMime[] = "/usr/bin/xdg-mime";

fs::path home_or_here(FolderEnvironment const& env) { return env.home.value_or(fs::path(".")); }

constexpr char kUnknownDesktop[] = "The desktop's folders are not known";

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

// The ids the desktop gives applications: a file name of letters, digits and ".-_" ending in ".desktop".
// Anything else (a line break above all) must never reach the desktop's lists.
bool is_desktop_id(std::string const& id)
{
    return id.ends_with(".desktop") && id.size() > 8 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == '_';
    });
}

Result<std::string> xdg_mime(LinkDesktop const& desktop, std::vector<std::string> const& args)
{
    auto ran = run_tool(kXdgMime, args, desktop.tool_environment);
    if (!ran)
        return fail("Failed to run xdg-mime: " + ran.error().message());
    if (ran->status != 0)
        return fail("xdg-mime failed: " + trimmed(ran->err.empty() ? ran->out : ran->err));
    return trimmed(ran->out);
}

// Writes beside the file and renames over it, so the desktop never reads half a file.
Result<void> replace_file(fs::path const& file, std::string const& content)
{
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec)
        return fail(ec.message());
    auto const temporary = file.parent_path() / ("." + file.filename().string() + ".pellora-new");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return fail("Failed to write " + file.string());
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return fail(ec.message());
    }
    return {};
}

// A path as one argument of a desktop entry's Exec key: double-quoted with ", `, $ and \ escaped, "%"
// doubled, and then every backslash doubled again, since the key's value is itself an escaped string.
Result<std::string> exec_argument(fs::path const& program)
{
    std::string const path = program.string();
    if (std::any_of(path.begin(), path.end(),
            [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return fail("The program's path cannot be written into a desktop entry: " + path);
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

// Takes the lines that make Pellora the default for the type out of the user's list of defaults.
Result<void> drop_own_default(LinkDesktop const& desktop, std::string const& type)
{
    auto const& file = desktop.defaults_list;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream kept;
    bool in_defaults = false;
    bool changed = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("["))
            in_defaults = line.starts_with("[Default Applications]");
        auto const own = type + "=" + own_link_handler_id();
        if (in_defaults && (line == own || line == own + ";")) {
            changed = true;
            continue;
        }
        kept << line << '\n';
    }
    if (!changed)
        return {};
    return replace_file(file, kept.str());
}

// The desktop's cache of which entry takes which types; without the tool the lists are read directly.
void update_entry_cache(LinkDesktop const& desktop)
{
    (void)run_tool("/usr/bin/update-desktop-database", { "-q", desktop.applications.string() },
        desktop.tool_environment);
}

} // namespace

LinkDesktop native_link_desktop()
{
    auto const env = current_environment();
    auto const data = env.xdg_data_home && !env.xdg_data_home->empty() ? *env.xdg_data_home
                                                                       : home_or_here(env) / ".local/share";
    auto const config = env.xdg_config_home && !env.xdg_config_home->empty() ? *env.xdg_config_home
                                                                             : home_or_here(env) / ".config";
    return { data / "applications", config / "mimeapps.list", {} };
}

std::string own_link_handler_id() { return kEntryName; }

Result<std::string> default_link_handler(LinkDesktop const& desktop, std::string const& scheme)
{
    if (!known(desktop))
        return fail(kUnknownDesktop);
    return xdg_mime(desktop, { "query", "default", "x-scheme-handler/" + scheme });
}

Result<void> set_default_link_handler(
    LinkDesktop const& desktop, std::string const& scheme, std::string const& handler)
{
    if (!known(desktop))
        return fail(kUnknownDesktop);
    auto const type = "x-scheme-handler/" + scheme;
    if (handler.empty())
        return drop_own_default(desktop, type);
    if (!is_desktop_id(handler))
        return fail("Not an application the desktop knows: " + handler);
    if (auto set = xdg_mime(desktop, { "default", handler, type }); !set)
        return fail(set.error());
    return {};
}

Result<void> install_link_entry(LinkDesktop const& desktop, fs::path const& executable)
{
    if (!known(desktop))
        return fail(kUnknownDesktop);
    auto exec = exec_argument(executable);
    if (!exec)
        return fail(exec.error());
    std::string const entry = "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Pellora\n"
                              "Comment=Open the link in a browser profile you choose\n"
                              "Exec="
        + *exec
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

Result<void> remove_link_entry(LinkDesktop const& desktop)
{
    if (!known(desktop))
        return fail(kUnknownDesktop);
    std::error_code ec;
    fs::remove(desktop.applications / kEntryName, ec);
    if (ec)
        return fail(ec.message());
    update_entry_cache(desktop);
    return {};
}

Result<fs::path> own_executable()
{
    std::error_code ec;
    auto path = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return fail("Failed to find the program's own path: " + ec.message());
    return path;
}

} // namespace pellora::platform
