#include "platform/flatpak_sandboxes.h"

#include <charconv>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io.h"
#include "platform/unique_fd.h"

namespace pellora::platform {

namespace fs = std::filesystem;

namespace {

// Flatpak's own files are a few hundred bytes.
constexpr std::size_t kMaxInstanceFile = 64 * 1024;

// A regular file's text, read without following a link or waiting on a pipe; none for anything else or
// anything larger than kMaxInstanceFile.
std::optional<std::string> read_small(fs::path const& file)
{
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status { };
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        auto const got = read_some(fd.get(), buffer, sizeof buffer);
        if (!got)
            return std::nullopt;
        if (*got == 0)
            return text;
        if (text.size() + *got > kMaxInstanceFile)
            return std::nullopt;
        text.append(buffer, *got);
    }
}

// The value of `key` in the `[section]` of a key file; none when it is not there.
std::optional<std::string> key_file_value(
    std::string_view text, std::string_view section, std::string_view key)
{
    bool in_section = false;
    while (!text.empty()) {
        auto const end = text.find('\n');
        auto line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view {} : text.substr(end + 1);
        if (line.starts_with('[')) {
            in_section = line == "[" + std::string(section) + "]";
        } else if (in_section && line.starts_with(key) && line.size() > key.size()
            && line[key.size()] == '=') {
            return std::string(line.substr(key.size() + 1));
        }
    }
    return std::nullopt;
}

// The number after `"<key>":` in bwrap's small JSON object of namespaces.
std::optional<std::uint64_t> json_number(std::string_view text, std::string_view key)
{
    auto at = text.find("\"" + std::string(key) + "\"");
    if (at == std::string_view::npos)
        return std::nullopt;
    at = text.find(':', at);
    if (at == std::string_view::npos)
        return std::nullopt;
    at = text.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc() || value == 0)
        return std::nullopt;
    return value;
}

} // namespace

fs::path session_runtime_dir()
{
    if (char const* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir == '/')
        return dir;
    return fs::path("/run/user") / std::to_string(::getuid());
}

std::vector<FlatpakInstance> flatpak_instances(fs::path const& runtime_dir)
{
    std::vector<FlatpakInstance> instances;
    std::error_code ec;
    fs::directory_iterator it(runtime_dir / ".flatpak", ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        auto const info = read_small(it->path() / "info");
        auto const bwrap = read_small(it->path() / "bwrapinfo.json");
        if (!info || !bwrap)
            continue;
        auto app = key_file_value(*info, "Application", "name");
        auto folder = key_file_value(*info, "Instance", "instance-path");
        // Older bwrap names only the sandbox's first process; its namespace is the sandbox's.
        auto ns = json_number(*bwrap, "pid-namespace");
        if (!ns) {
            if (auto child = json_number(*bwrap, "child-pid"))
                ns = pid_namespace_of(static_cast<std::uint32_t>(*child));
        }
        if (!app || !ns)
            continue;
        instances.push_back({ std::move(*app), folder ? fs::path(*folder) : fs::path(), *ns });
    }
    return instances;
}

} // namespace pellora::platform
