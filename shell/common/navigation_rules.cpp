/*
 * Sorts addresses into the application's own pages, blobs made by those pages, and addresses for
 * the system's handlers. It compares text prefixes without parsing the address, and the blob test
 * strips its prefix and reuses the page test.
 */
#include "shell/common/navigation_rules.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "shell/common/app_identity.h"

namespace pellora {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    // Only the address is lower-cased, so the prefix must be given in lower case: "HTTPS:" matches
    // "https:", never the reverse.
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
            [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

// True when the address is the origin itself or a path below it ("pellora://app" does not contain
// "pellora://apple/").
bool within_origin(std::string_view address, std::string_view origin)
{
    if (!starts_with_ignoring_case(address, origin))
        return false;
    auto rest = address.substr(origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

} // namespace

bool is_app_address(std::string_view address, bool development)
{
    if (address == "about:blank" || within_origin(address, kAppOrigin))
        return true;
    if (development) {
        auto dev = identity::kDevServerUrl;
        if (dev.ends_with('/'))
            dev.remove_suffix(1);
        return within_origin(address, dev);
    }
    return false;
}

bool is_app_blob_address(std::string_view address, bool development)
{
    constexpr std::string_view blob = "blob:";
    if (!starts_with_ignoring_case(address, blob))
        return false;
    auto inner = address.substr(blob.size());
    // The page test accepts about:blank, so it is excluded here: a blob has to come from a real
    // application page.
    return inner != "about:blank" && is_app_address(inner, development);
}

bool is_external_address(std::string_view address)
{
    return starts_with_ignoring_case(address, "http:") || starts_with_ignoring_case(address, "https:")
        || starts_with_ignoring_case(address, "mailto:") || starts_with_ignoring_case(address, "tel:");
}

} // namespace pellora
