#include "core/managed/launch_request.h"

#include "core/managed/spawn_browser.h"
#include "core/text.h"

namespace pellora {

namespace {

constexpr std::size_t kMaxAddress = 32 * 1024;

bool starts_with_scheme(std::string_view text, std::string_view scheme)
{
    if (text.size() < scheme.size())
        return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}

} // namespace

Result<std::string> checked_web_address(std::string_view text)
{
    std::size_t prefix = 0;
    if (starts_with_scheme(text, "https://"))
        prefix = 8;
    else if (starts_with_scheme(text, "http://"))
        prefix = 7;
    else
        return fail("Only http and https addresses can be opened: " + lossy_utf8(text));
    auto const invalid = [&] { return fail("Invalid address: " + lossy_utf8(text)); };
    if (text.size() > kMaxAddress || !is_valid_utf8(text))
        return invalid();
    // Read as unsigned so that the bytes of non-ASCII characters, 0x80 and up, do not turn
    // negative and fail the test for control characters.
    for (unsigned char c : text) {
        if (c <= 0x20 || c == 0x7f)
            return invalid();
    }
    auto const host_end = text.find_first_of("/?#", prefix);
    auto const authority
        = text.substr(prefix, host_end == std::string_view::npos ? text.npos : host_end - prefix);
    // A user part would put a password on a command line, where every local user can read it.
    if (authority.find('@') != std::string_view::npos)
        return fail("Addresses with a user name or password cannot be opened");
    if (authority.empty() || authority.front() == ':')
        return invalid();
    return std::string(text);
}

std::vector<std::string> launch_arguments(
    std::string_view key, std::string const& path, LaunchRequest const& request)
{
    std::vector<std::string> arguments;
    if (key == "firefox") {
        if (request.running)
            arguments = { "-profile", path };
        else
            arguments = browser_arguments(key, path);
        // Firefox takes the address of a private window as the option's own value.
        if (request.private_window)
            arguments.emplace_back("-private-window");
        else if (request.running)
            arguments.emplace_back("--new-window");
    } else {
        arguments = browser_arguments(key, path);
        if (request.running)
            arguments.emplace_back("--new-window");
        if (request.proxy) {
            for (auto& argument : chrome_proxy_arguments(*request.proxy))
                arguments.push_back(std::move(argument));
        }
        if (request.private_window)
            arguments.emplace_back("--incognito");
    }
    if (request.url)
        arguments.push_back(*request.url);
    return arguments;
}

} // namespace pellora
