// core/managed/installed_browsers.h: which of the launchable browsers are installed, and where.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "platform/browser_table.h"

namespace pellora {

struct InstalledBrowser {
    std::string id;
    std::string name;
    std::string icon;
    std::string binary_path;

    bool operator==(InstalledBrowser const&) const = default;
};

// The first executable of the browser's row that exists (links followed, any kind of entry), or none
// when the key (matched exactly) has no row or none of its paths exists.
[[nodiscard]] std::optional<std::string> get_browser_binary(
    platform::BrowserTable const& table, std::string_view key);

// The installed browsers in table order.
[[nodiscard]] std::vector<InstalledBrowser> list_installed_browsers_impl(platform::BrowserTable const& table);

template <> struct RecordOf<InstalledBrowser> {
    static constexpr std::string_view name = "InstalledBrowser";
    static constexpr auto members = std::tuple { member("id", &InstalledBrowser::id),
        member("name", &InstalledBrowser::name), member("icon", &InstalledBrowser::icon),
        member("binary_path", &InstalledBrowser::binary_path) };
};

} // namespace pellora
