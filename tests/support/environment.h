// tests/support/environment.h: setting environment variables for the length of one test.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pellora::test {

// Sets (or, with none, removes) environment variables and puts the old values back when it ends.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(std::string const& name, std::optional<std::string> const& value) { set(name, value); }
    ~ScopedEnv();
    ScopedEnv(ScopedEnv const&) = delete;
    ScopedEnv& operator=(ScopedEnv const&) = delete;

    ScopedEnv& set(std::string const& name, std::optional<std::string> const& value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A home folder for the test: HOME set to it and the XDG folder variables removed, so the application's
// data folder lies inside it.
class ScopedHome {
public:
    explicit ScopedHome(std::string const& home);

private:
    ScopedEnv m_env;
};

} // namespace pellora::test
