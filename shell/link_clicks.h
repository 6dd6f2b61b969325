// shell/link_clicks.h: what `pellora <link>...` (a click in another program) does before there is any
// window: a link a rule gives a profile is started there at once; the others are left for the picker.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "shell/common/pending_link.h"

namespace pellora {

// Reads the rules of this user's data folder and starts each link that a rule takes on the rule's profile
// (its standard streams /dev/null), without asking the window anything. Answers the links the picker has
// to ask about, cleaned as the rules saw them, each with the note why when a rule took it but could not
// be followed; writes on `err` the links that are no web links at all (they are dropped) and the warnings
// of starts. `refused` counts the dropped links.
[[nodiscard]] std::vector<PendingLink> open_links_by_rules(
    std::vector<std::string> const& links, std::ostream& err, int& refused);

} // namespace pellora
