#include "core/managed/firefox_proxy_prefs.h"

#include <array>
#include <sys/stat.h>
#include <vector>

#include "core/files/line_filter.h"
#include "core/files/whole_file.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

// Every preference the block sets (each of them, whatever the proxy's kind); a change or removal of the
// block takes exactly these out of prefs.js.
constexpr std::array<std::string_view, 12> kProxyPrefs = { "network.proxy.type", "network.proxy.http",
    "network.proxy.http_port", "network.proxy.ssl", "network.proxy.ssl_port", "network.proxy.socks",
    "network.proxy.socks_port", "network.proxy.socks_version", "network.proxy.socks_remote_dns",
    "network.proxy.socks5_remote_dns", "network.proxy.share_proxy_settings", "network.proxy.no_proxies_on" };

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
    // Every preference of the block is set, those of the other kind of proxy to Firefox's own defaults:
    // the browser keeps what an earlier block set in prefs.js, and an HTTP host left there would take
    // the traffic of a SOCKS proxy that replaced it.
    bool const http = proxy.scheme == "http";
    bool const socks5 = proxy.scheme == "socks5";
    auto const port = std::to_string(proxy.port);
    std::string out = std::string(kProxyBlockBegin) + "\n";
    out += pref("network.proxy.type", "1");
    out += pref("network.proxy.http", pref_string(http ? host : ""));
    out += pref("network.proxy.http_port", http ? port : "0");
    out += pref("network.proxy.ssl", pref_string(http ? host : ""));
    out += pref("network.proxy.ssl_port", http ? port : "0");
    out += pref("network.proxy.share_proxy_settings", http ? "true" : "false");
    out += pref("network.proxy.socks", pref_string(http ? "" : host));
    out += pref("network.proxy.socks_port", http ? "0" : port);
    out += pref("network.proxy.socks_version", proxy.scheme == "socks4" ? "4" : "5");
    // Older builds read socks_remote_dns for both versions; newer ones read it for SOCKS4 only and
    // socks5_remote_dns (on by default) for SOCKS5.
    out += pref("network.proxy.socks_remote_dns", socks5 ? "true" : "false");
    out += pref("network.proxy.socks5_remote_dns", "true");
    std::string rules;
    for (auto const& rule : proxy.bypass)
        rules += (rules.empty() ? "" : ", ") + rule;
    out += pref("network.proxy.no_proxies_on", pref_string(rules));
    return out + kProxyBlockEnd + "\n";
}

// What is at user.js: nothing, something that is not a regular file, or a regular file's text. An
// error when a regular file cannot be read whole.
struct UserJs {
    bool exists = false;
    std::optional<std::string> text; // none for anything but a regular file
};

Result<UserJs> read_user_js(fs::path const& file)
{
    struct stat info { };
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT)
            return UserJs {};
        return fail(std::system_category().message(errno));
    }
    if (!S_ISREG(info.st_mode))
        return UserJs { true, std::nullopt };
    auto text = read_small_file(file, Links::Refuse);
    if (!text)
        return fail(text.error());
    return UserJs { true, std::move(*text) };
}

bool exists_here(fs::path const& file)
{
    struct stat info { };
    return ::lstat(file.c_str(), &info) == 0 || errno != ENOENT;
}

bool is_block_begin(std::string_view line) { return without_cr(line) == kProxyBlockBegin; }

} // namespace

bool is_proxy_pref(std::string_view line)
{
    line = without_cr(line);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    constexpr std::string_view kHead = "user_pref(\"";
    if (!line.starts_with(kHead))
        return false;
    line.remove_prefix(kHead.size());
    for (auto const name : kProxyPrefs) {
        if (line.starts_with(name) && line.substr(name.size()).starts_with("\","))
            return true;
    }
    return false;
}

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

Result<void> apply_firefox_proxy(fs::path const& profile, std::optional<ProxySetting> const& proxy)
{
    auto const user_js = profile / "user.js";
    auto current = read_user_js(user_js);
    if (!current) {
        if (proxy)
            return fail("Failed to set the proxy in user.js: " + current.error());
        // Too large to read whole, say: without a block of ours in it there is nothing to clear, and
        // with one the start must not go ahead on the old proxy. A file this user cannot read at all
        // is one the browser cannot read either.
        auto const has_block = file_has_line(user_js, is_block_begin);
        if (!has_block || !*has_block)
            return {};
        return fail("Failed to clear the proxy from user.js: " + current.error());
    }
    // We only ever write a regular file: anything else there (a user's link to their own settings,
    // say) holds no block of ours, and is never replaced.
    if (current->exists && !current->text) {
        if (proxy)
            return fail("Failed to set the proxy in user.js: not a regular file");
        return {};
    }
    std::string const old_text = current->text.value_or("");
    bool const had_block = has_proxy_block(old_text);
    if (!proxy && !had_block)
        return {};
    auto const new_text = with_proxy_block(old_text, proxy);
    bool const write = new_text != old_text || !current->text;
    // What our earlier block set, Firefox has copied into prefs.js. Those lines go first: if that
    // fails, the block still holds the old proxy and the start is refused; if the block then cannot be
    // written, the start is refused as well, and never runs on a proxy the user changed or cleared.
    if (auto const prefs_js = profile / "prefs.js"; had_block && write && exists_here(prefs_js)) {
        if (auto cleaned = remove_lines(prefs_js, is_proxy_pref); !cleaned)
            return fail("Failed to clear the proxy from prefs.js: " + cleaned.error());
    }
    if (write) {
        if (auto written = write_file_atomically(user_js, new_text); !written)
            return fail(std::string(proxy ? "Failed to set the proxy in user.js: "
                                          : "Failed to clear the proxy from user.js: ")
                + written.error());
    }
    return {};
}

} // namespace pellora
