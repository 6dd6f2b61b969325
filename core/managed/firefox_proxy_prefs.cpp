#include "core/managed/firefox_proxy_prefs.h"

#include <array>
#include <sys/stat.h>
#include <vector>

#include "core/whole_file.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// Every preference the block may set; clearing the proxy takes exactly these out of prefs.js.
constexpr std::array<std::string_view, 11> kProxyPrefs = { "network.proxy.type", "network.proxy.http",
    "network.proxy.http_port", "network.proxy.ssl", "network.proxy.ssl_port", "network.proxy.socks",
    "network.proxy.socks_port", "network.proxy.socks_version", "network.proxy.socks_remote_dns",
    "network.proxy.share_proxy_settings", "network.proxy.no_proxies_on" };

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string_view without_cr(std::string_view line)
{
    return !line.empty() && line.back() == '\r' ? line.substr(0, line.size() - 1) : line;
}

// Whether the line sets one of our preferences: user_pref("network.proxy.<name>", ...).
bool is_proxy_pref(std::string_view line)
{
    line = without_cr(line);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    for (auto const name : kProxyPrefs) {
        auto const head = "user_pref(\"" + std::string(name) + "\",";
        if (line.starts_with(head))
            return true;
    }
    return false;
}

std::string pref_string(std::string_view text)
{
    // Hosts and rules hold no quote or backslash (proxy_setting allows neither), but stay safe anyway.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string block_text(ProxySetting const& proxy)
{
    // Firefox takes an IPv6 host without its brackets.
    std::string host = proxy.host;
    if (host.size() > 2 && host.front() == '[')
        host = host.substr(1, host.size() - 2);
    auto const pref = [](std::string_view name, std::string const& value) {
        return "user_pref(\"" + std::string(name) + "\", " + value + ");\n";
    };
    std::string out = std::string(kProxyBlockBegin) + "\n";
    out += pref("network.proxy.type", "1");
    if (proxy.scheme == "http") {
        out += pref("network.proxy.http", pref_string(host));
        out += pref("network.proxy.http_port", std::to_string(proxy.port));
        out += pref("network.proxy.ssl", pref_string(host));
        out += pref("network.proxy.ssl_port", std::to_string(proxy.port));
        out += pref("network.proxy.share_proxy_settings", "true");
    } else {
        out += pref("network.proxy.socks", pref_string(host));
        out += pref("network.proxy.socks_port", std::to_string(proxy.port));
        out += pref("network.proxy.socks_version", proxy.scheme == "socks4" ? "4" : "5");
        out += pref("network.proxy.socks_remote_dns", proxy.scheme == "socks4" ? "false" : "true");
    }
    std::string rules;
    for (auto const& rule : proxy.bypass)
        rules += (rules.empty() ? "" : ", ") + rule;
    out += pref("network.proxy.no_proxies_on", pref_string(rules));
    return out + kProxyBlockEnd + "\n";
}

Result<std::optional<std::string>> read_if_present(fs::path const& file)
{
    struct stat info { };
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return std::optional<std::string> {};
        return fail(std::system_category().message(errno));
    }
    auto text = read_small_file(file, Links::Refuse);
    if (!text)
        return fail(text.error());
    return std::optional<std::string>(std::move(*text));
}

} // namespace

bool has_proxy_block(std::string_view user_js)
{
    for (auto const line : split_lines(user_js)) {
        if (without_cr(line) == kProxyBlockBegin)
            return true;
    }
    return false;
}

std::string with_proxy_block(std::string_view user_js, std::optional<ProxySetting> const& proxy)
{
    auto const lines = split_lines(user_js);
    std::string out;
    bool placed = false;
    // Whether the text so far ends with one of the file's own lines (a last line without a line feed
    // keeps it that way).
    bool ends_with_own_line = false;
    auto const place = [&] {
        if (proxy && !placed) {
            out += block_text(*proxy);
            ends_with_own_line = false;
        }
        placed = true;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (without_cr(lines[i]) != kProxyBlockBegin) {
            out += lines[i];
            out += '\n';
            ends_with_own_line = true;
            continue;
        }
        // Ours up to the end line; without one, only our own preference lines that follow.
        std::size_t end = i + 1;
        while (end < lines.size() && without_cr(lines[end]) != kProxyBlockEnd)
            ++end;
        if (end == lines.size()) {
            end = i + 1;
            while (end < lines.size() && is_proxy_pref(lines[end]))
                ++end;
            --end;
        }
        place();
        // Where our block stood the text no longer ends with the file's own line, whether the block is
        // written again or dropped: the line before it had its line feed in the file.
        ends_with_own_line = false;
        i = end;
    }
    if (!placed)
        place();
    if (ends_with_own_line && !user_js.ends_with('\n'))
        out.pop_back();
    return out;
}

std::string without_proxy_prefs(std::string_view prefs_js)
{
    std::string out;
    for (auto const line : split_lines(prefs_js)) {
        if (is_proxy_pref(line))
            continue;
        out += line;
        out += '\n';
    }
    if (!prefs_js.empty() && prefs_js.back() != '\n' && !out.empty())
        out.pop_back();
    return out;
}

Result<void> apply_firefox_proxy(fs::path const& profile, std::optional<ProxySetting> const& proxy)
{
    auto const user_js = profile / "user.js";
    auto current = read_if_present(user_js);
    // We only ever write a regular file, so one that cannot be read as such (a user's link to their own
    // settings, say) holds no block of ours, and without a proxy there is nothing to do.
    if (!current && !proxy)
        return {};
    if (!current)
        return fail("Failed to set the proxy in user.js: " + current.error());
    std::string const old_text = current->value_or("");
    bool const had_block = has_proxy_block(old_text);
    if (!proxy && !had_block)
        return {};
    auto const new_text = with_proxy_block(old_text, proxy);
    if (new_text != old_text || !*current) {
        if (auto written = write_file_atomically(user_js, new_text); !written)
            return fail("Failed to set the proxy in user.js: " + written.error());
    }
    if (proxy || !had_block)
        return {};
    auto const prefs_js = profile / "prefs.js";
    auto prefs = read_if_present(prefs_js);
    if (!prefs)
        return fail("Failed to clear the proxy from prefs.js: " + prefs.error());
    if (!*prefs)
        return {};
    auto const cleared = without_proxy_prefs(**prefs);
    if (cleared == **prefs)
        return {};
    if (auto written = write_file_atomically(prefs_js, cleared); !written)
        return fail("Failed to clear the proxy from prefs.js: " + written.error());
    return {};
}

} // namespace pellora
