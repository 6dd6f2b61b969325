// core/bridge/commands/links.h: the bodies of the Settings switch that makes Pellora open web links.
#pragma once

#include "core/bridge/args.h"
#include "core/bridge/context.h"
#include "core/record.h"

namespace pellora {

struct LinkHandlerState {
    // Whether the desktop opens http and https links with Pellora now.
    bool enabled = false;
};

template <> struct RecordOf<LinkHandlerState> {
    static constexpr std::string_view name = "LinkHandlerState";
    static constexpr auto members = std::tuple { member("enabled", &LinkHandlerState::enabled) };
};

} // namespace pellora

namespace pellora::commands {

[[nodiscard]] Result<LinkHandlerState> get_link_handler(Context& context);
// Makes this very program the desktop's handler of web links.
[[nodiscard]] Result<void> enable_link_handler(Context& context);

} // namespace pellora::commands
