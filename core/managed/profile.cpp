#include "core/managed/profile.h"

#include <string_view>

#include "core/text.h"

namespace pellora {

namespace {

// The last component of a path written as text ("b" for "/a/b" and "/a/b/"); empty when there is none.
std::string last_component(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    auto const slash = path.rfind('/');
    auto const last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Joined to a base path, an id of "." or ".." would name the base itself or its parent.
    if (last == "." || last == ".." || last == "/")
        return {};
    return std::string(last);
}

} // namespace

Profile from_info(ProfileInfo const& info)
{
    // The values fill Profile by position, so they must follow its field order; swapping two
    // strings would still compile.
    return {
        last_component(info.path.native()),
        info.name,
        info.metadata.browser.value_or("chrome"),
        info.path,
        info.metadata.created_at.value_or(""),
        info.metadata.last_opened,
        info.is_running,
    };
}

} // namespace pellora
