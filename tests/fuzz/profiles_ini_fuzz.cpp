// The reader of a Firefox-family browser's profiles.ini, and taking a profile out of it, fed any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/discovery/firefox_profiles.h"
#include "core/discovery/profiles_ini_edit.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::string_view const text { reinterpret_cast<char const*>(data), size };
    (void)pellora::parse_profiles_ini(text);
    auto const folder = std::filesystem::path("/nonexistent/firefox");
    for (auto const kind : { pellora::IniFile::Profiles, pellora::IniFile::Installs }) {
        (void)pellora::profiles_ini_without(text, folder, folder / "a.default", std::nullopt, kind);
        (void)pellora::profiles_ini_without(text, folder, folder / "a.default", folder / "b.other", kind);
    }
    return 0;
}
