// shell/cli.h: `pellora invoke`, one command from the command line through the window's own dispatch.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pellora {

// Runs `invoke COMMAND [JSON-ARGUMENTS]` (the words after "invoke"): the JSON result and a line feed on
// `out` and 0, or the error text and a line feed on `err` and 1 (2 for a malformed command line).
int run_invoke(std::vector<std::string> const& words, std::ostream& out, std::ostream& err);

// Runs `open PROFILE URL` (the words after "open"): starts the profile named by its name or id (a
// discovered profile also by its path) on the web address. Prints nothing and returns 0, or the error
// text on `err` and 1 (2 for a malformed command line).
int run_open(std::vector<std::string> const& words, std::ostream& err);

} // namespace pellora
