// core/links/link_handler.h: Pellora as the desktop's handler of web links, turned on and off by the user,
// with the handler it replaced given back exactly when it is turned off.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "core/record.h"
#include "core/result.h"
#include "platform/link_handler.h"

namespace pellora {

struct LinkHandlerState {
    // The desktop opens both http and https links with Pellora, as its own tool resolves them.
    bool enabled = false;
    // The application that opens https links now (an entry id), empty when the desktop names none.
    std::string handler;
    // The one that opened them before Pellora took them over, as recorded then; empty when none is.
    std::string previous;

    bool operator==(LinkHandlerState const&) const = default;
};

template <> struct RecordOf<LinkHandlerState> {
    static constexpr std::string_view name = "LinkHandlerState";
    static constexpr auto members = std::tuple { member("enabled", &LinkHandlerState::enabled),
        member("handler", &LinkHandlerState::handler), member("previous", &LinkHandlerState::previous) };
};

// What the desktop does with web links now (the desktop's tool asked for each scheme) and the recorded
// handler, from "link-handler.json" in `data_dir`. Fails with "Failed to ask the desktop which
// application opens links: <why>".
[[nodiscard]] Result<LinkHandlerState> link_handler_state(
    platform::LinkDesktop const& desktop, std::filesystem::path const& data_dir);

// Records which applications open http and https links now and what the user's lists of defaults hold
// (in "link-handler.json" of `data_dir`, before they change), installs the entry that starts the desktop's
// program on a link and names it the default for both schemes in the user's lists (mimeapps.list, and each
// list of the session's desktop that names a default of its own), each edited in place (edit_user_file).
// Turning it on again keeps the first record. Fails, with everything put back, when the desktop's own tool
// does not then resolve both schemes to Pellora ("The desktop still opens https links with <id>").
[[nodiscard]] Result<void> enable_link_handler(
    platform::LinkDesktop const& desktop, std::filesystem::path const& data_dir);

// Gives both schemes back: each list Pellora changed gets its former bytes back when no one changed it
// since, else only Pellora's own values leave it (the values it replaced come back); the entry and the
// record go; and where the desktop then resolves a scheme to another application than the recorded one,
// the recorded one is named its default again. Also cleans up after a record that is missing or from an
// older Pellora.
[[nodiscard]] Result<void> disable_link_handler(
    platform::LinkDesktop const& desktop, std::filesystem::path const& data_dir);

// A link handler error of the platform worded for the user.
[[nodiscard]] std::string link_handler_error_text(std::error_code const& error);

} // namespace pellora
