// core/managed/launch_url.h: the web address a browser is started on, checked and turned into arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace pellora {

// The address unchanged when it is an absolute http or https address (scheme in any case) with a host
// and without white space or control characters, so no browser can read it as an option or as
// anything but one address. Fails with "Only web addresses (http or https) can be opened in a
// profile: <address>" or "Not a valid web address: <address>".
[[nodiscard]] Result<std::string> check_launch_url(std::string_view address);

// What follows the profile's own arguments to open a checked address: the address as one argument.
[[nodiscard]] std::vector<std::string> launch_url_arguments(std::string const& checked_address);

} // namespace pellora
