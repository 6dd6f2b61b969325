// shell/linux/shell_services.h: what the shell itself offers the page: app facts, folder dialog, links.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "core/result.h"
#include "shell/common/pending_link.h"
#include "shell/common/stats_config.h"

namespace pellora::gtk {

using ServiceDone = std::function<void(Result<nlohmann::ordered_json>)>;

class ShellServices {
public:
    ShellServices(GtkWindow* window, bool automation, StatsConfig stats);

    // True for the names reserved for shell services: those that begin with "shell." (the services are
    // declared in shell/common/shell_commands.h).
    [[nodiscard]] static bool is_service(std::string const& name);

    // Runs one service; `done` is called on the main thread, now or when the user has answered a dialog.
    // Fails with "Unknown command: <name>" or the arguments' error, as the core's commands do.
    void call(std::string const& name, nlohmann::ordered_json const& args, ServiceDone done);

    // Hands a web, mail or telephone address to the system's default handler.
    [[nodiscard]] Result<void> open_external(std::string const& address);

    // Links Pellora was started on (or handed by a second start), kept until the page takes them with
    // "shell.take_links" ([{url, note}], the note null or why a rule that took the link was not
    // followed) to ask which profile opens each.
    void add_links(std::vector<PendingLink> const& links);

private:
    void pick_folder(std::string const& title, ServiceDone done);

    GtkWindow* m_window;
    bool m_automation;
    StatsConfig m_stats;
    std::vector<PendingLink> m_links;
};

} // namespace pellora::gtk
