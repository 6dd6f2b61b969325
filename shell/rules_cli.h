// shell/rules_cli.h: the link rules from the command line, for scripts and dotfiles, and which profile a
// link would get.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pellora {

// `rules list [--json]`, `rules add HOST PROFILE [--path PREFIX] [--private]`, `rules remove N` (the words
// after "rules"). list prints one rule a line in their order ("1. example.org (and subdomains) → Work"),
// or each rule as one line of JSON; add prints the new rule's line; remove prints nothing. Answers 0, 1
// with the error text on `err`, or 2 with the usage for a malformed command line.
int run_rules(std::vector<std::string> const& words, std::ostream& out, std::ostream& err);

// `open --which URL`: prints the link as the rules see it, the rule that takes it and its profile, or that
// the picker would ask and why, without starting anything. Answers 0, or 1 for a link that is no web
// link.
int run_which(std::string const& url, std::ostream& out, std::ostream& err);

} // namespace pellora
