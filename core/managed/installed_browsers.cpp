#include "core/managed/installed_browsers.h"

#include <filesystem>

#include "core/text.h"

namespace pellora {

std::optional<std::string> get_browser_binary(platform::BrowserTable const& table, std::string_view key)
{
    for (auto const& row : table) {
        if (row.key != key)
            continue;
        for (auto const& executable : row.executables) {
            std::error_code ec;
            auto status = std::filesystem::status(executable, ec);
            if (!ec && std::filesystem::exists(status))
                return path_text(executable);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<InstalledBrowser> list_installed_browsers_impl(platform::BrowserTable const& table)
{
    std::vector<InstalledBrowser> found;
    for (auto const& row : table) {
        if (auto binary = get_browser_binary(table, row.key))
            found.push_back({ row.key, row.name, "pi pi-" + row.icon_suffix, *binary });
    }
    return found;
}

} // namespace pellora
