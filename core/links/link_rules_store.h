// core/links/link_rules_store.h: the link rules and the cleaning setting in their file in the application's
// data folder, which the window, the command line and the user's own dotfiles may all change.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/links/link_rules.h"
#include "core/result.h"

namespace pellora {

// "link_rules.json" in the application data folder.
[[nodiscard]] std::filesystem::path link_rules_file(std::filesystem::path const& data_dir);

struct LinkRulesRead {
    LinkRules rules;
    // Why the file could not be read whole ("it is not JSON", "2 rules cannot be read", a system text);
    // `rules` then holds what could be read.
    std::optional<std::string> problem;
};

// The rules of a file's text: {"cleaning": {"unwrap": bool, "stripTracking": bool}, "rules": [...]}.
// Members it does not know are ignored; a rule that cannot be read is left out (and counted in the
// problem), a rule without an id gets "rule-<its place>".
[[nodiscard]] LinkRulesRead parse_link_rules(std::string_view text);

// The file's text: the rules pretty-printed with two-blank indents and a final line feed.
[[nodiscard]] std::string link_rules_text(LinkRules const& rules);

// The rules in the file, read through a link at its name. Never fails: a missing file gives no rules and
// the default cleaning; one that cannot be read whole gives what could be read, and says why.
[[nodiscard]] LinkRulesRead read_link_rules(std::filesystem::path const& file);

// Changes the rules as one step among all of Pellora's processes: under a lock the file is read again,
// `change` applied and the result written atomically through any link at the file's name, keeping its
// mode (a new file is readable by its owner only), never over an edit someone made meanwhile
// (edit_user_file). A file that cannot be read whole is first kept aside as "<file>.damaged-<time>"
// (keep_damaged_copy), so nothing in it is lost; one that cannot be read at all is never replaced.
// Answers the rules as written. Fails with "Failed to save the link rules: <why>" or the change's own
// error text.
[[nodiscard]] Result<LinkRules> change_link_rules(
    std::filesystem::path const& file, std::function<Result<void>(LinkRules&)> const& change);

} // namespace pellora
