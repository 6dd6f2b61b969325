// shell/common/pending_link.h: a link on its way to the window's picker, and how it travels there on the
// window's command line (also to a window that runs already).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/record.h"

namespace pellora {

struct PendingLink {
    std::string url;
    // Why the picker asks although a rule took the link ("The rule for example.org could not start Work:
    // Chromium is not installed"); none when no rule took it.
    std::optional<std::string> note;

    bool operator==(PendingLink const&) const = default;
};

template <> struct RecordOf<PendingLink> {
    static constexpr std::string_view name = "PendingLink";
    static constexpr auto members
        = std::tuple { member("url", &PendingLink::url), member("note", &PendingLink::note) };
};

// The arguments that carry the links: each link as it is, led by "--link-note=<note>" when it has one.
[[nodiscard]] std::vector<std::string> link_arguments(std::vector<PendingLink> const& links);

// The links of such arguments, in their order; a note belongs to the link right after it. Other
// arguments that start with "-" are options, not links, and are passed over.
[[nodiscard]] std::vector<PendingLink> links_of_arguments(std::vector<std::string> const& arguments);

} // namespace pellora
