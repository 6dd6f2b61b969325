#include "core/profile/running_profiles.h"

#include "core/text.h"

namespace pellora {

namespace {

constexpr std::string_view kUserDataDir = "--user-data-dir=";
constexpr std::string_view kProfile = "-profile";

std::string_view without_trailing_slashes(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

RunningProfiles::RunningProfiles(std::vector<platform::ProcessInfo> const& processes)
{
    auto add = [&](std::string_view bytes) {
        if (bytes.empty())
            return;
        if (is_valid_utf8(bytes)) {
            m_paths.emplace(without_trailing_slashes(bytes));
        } else {
            auto const text = lossy_utf8(bytes);
            m_paths.emplace(without_trailing_slashes(text));
        }
    };
    for (auto const& process : processes) {
        auto const& args = process.args;
        for (std::size_t i = 0; i < args.size(); ++i) {
            std::string_view arg = args[i];
            if (arg.starts_with(kUserDataDir))
                add(arg.substr(kUserDataDir.size()));
            else if (arg == kProfile && i + 1 < args.size())
                add(args[i + 1]);
        }
    }
}

bool RunningProfiles::contains(std::string_view path) const
{
    if (m_paths.empty() || path.empty())
        return false;
    return m_paths.contains(std::string(without_trailing_slashes(path)));
}

} // namespace pellora
