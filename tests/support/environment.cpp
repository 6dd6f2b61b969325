/*
 * Saves each variable's value before changing it and puts the saved values back on destruction.
 */
#include "tests/support/environment.h"

#include <cstdlib>

namespace pellora::test {

ScopedEnv& ScopedEnv::set(std::string const& name, std::optional<std::string> const& value)
{
    char const* old = std::getenv(name.c_str());
    m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
    return *this;
}

ScopedEnv::~ScopedEnv()
{
    // Newest first, so a name set twice ends on its first record: A=1 set to 2, then 3 saves 1 and
    // 2, and restoring writes 2, then 1.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

ScopedHome::ScopedHome(std::string const& home)
{
    m_env.set("HOME", home)
        .set("XDG_DATA_HOME", std::nullopt)
        .set("XDG_CACHE_HOME", std::nullopt)
        .set("XDG_CONFIG_HOME", std::nullopt);
}

} // namespace pellora::test
