/*
 * Validates a profile's start page, proxy and bypass rules, then stores the three in its metadata
 * record with one update. The checks run before update_profile_metadata_in is called, so a refused
 * value leaves the record as it was. Blank input stays an empty optional, which clears the member
 * in the record.
 */
#include "core/managed/launch_settings.h"

#include "core/managed/launch_request.h"
#include "core/profile/metadata_file.h"
#include "core/text.h"

namespace pellora {

Result<void> save_launch_settings(std::filesystem::path const& folder, LaunchSettings const& settings)
{
    auto const blank = [](std::optional<std::string> const& text) { return !text || trim(*text).empty(); };
    std::optional<std::string> url;
    if (!blank(settings.launch_url)) {
        auto checked = checked_web_address(trim(*settings.launch_url));
        if (!checked)
            return fail(checked.error());
        url = std::move(*checked);
    }
    std::optional<std::string> proxy;
    std::optional<std::vector<std::string>> rules;
    // Without a proxy the rules are not even checked, so a malformed one cannot fail the call
    // then.
    if (!blank(settings.proxy)) {
        proxy = std::string(trim(*settings.proxy));
        if (auto parsed = parse_proxy(*proxy); !parsed)
            return fail(parsed.error());
        for (auto const& rule : settings.proxy_bypass_rules) {
            if (trim(rule).empty())
                continue;
            if (auto checked = check_bypass_rule(trim(rule)); !checked)
                return fail(checked.error());
            // Made on the first non-blank rule, so a list of blanks is saved as unset.
            if (!rules)
                rules.emplace();
            rules->emplace_back(trim(rule));
        }
    }
    return update_profile_metadata_in(folder, [&](ProfileMetadata& record) {
        record.launch_url = std::move(url);
        record.proxy = std::move(proxy);
        record.proxy_bypass_rules = std::move(rules);
    });
}

} // namespace pellora
