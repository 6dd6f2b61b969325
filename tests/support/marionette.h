// tests/support/marionette.h: a client of Firefox's remote-control protocol (Marionette), for making state
// the browser keeps by itself, such as a profile group made with its own profile switcher.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pellora::test {

// Runs `script` in the browser's privileged (chrome) context of the Firefox that runs on `profile` with
// --marionette, the "marionette.port" preference 0 and --remote-allow-system-access, waiting for its port
// file first; what the script returns (it may return a promise), or the error Firefox gave, as text.
// `quit` asks the browser to quit afterwards.
struct ScriptResult {
    std::optional<nlohmann::json> value;
    std::string error;
};
[[nodiscard]] ScriptResult run_chrome_script(
    std::filesystem::path const& profile, std::string const& script, bool quit);

} // namespace pellora::test
