// shell/linux/shell_services.h: what the shell itself offers the page: app facts, folder dialog, links.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "core/result.h"
#include "shell/common/pending_link.h"
#include "shell/common/stats_config.h"
#include "shell/linux/clipboard_watch.h"

namespace pellora::gtk {

using ServiceDone = std::function<void(Result<nlohmann::ordered_json>)>;

// What the clipboard holds as the page gets it: {"text": text or null, "secret": boolean}.
[[nodiscard]] nlohmann::ordered_json clipboard_json(ClipboardText const& seen);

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

    // A file the shell saved for the page; "shell.show_in_folder" opens the folders of these files only.
    void add_saved(std::string const& path) { m_saved.insert(path); }

    // Opens the folder holding `path`, a file saved since the window opened, in the system's file
    // manager. Fails with "Only files Pellora saved can be shown: <path>" or "Failed to open <folder>:
    // <system text>".
    [[nodiscard]] Result<void> show_in_folder(std::string const& path);

    // Links Pellora was started on (or handed by a second start), kept until the page takes them with
    // "shell.take_links" ([{url, note}], the note null or why a rule that took the link was not
    // followed) to ask which profile opens each.
    void add_links(std::vector<PendingLink> const& links);

    // Where "shell.clipboard_text" reads the clipboard: {"text": text or null, "secret": boolean}, the
    // text of a copy marked secret only with the argument "secrets" true.
    void set_clipboard(ClipboardWatch* clipboard) { m_clipboard = clipboard; }

private:
    void pick_folder(std::string const& title, ServiceDone done);
    // The chosen files' paths (several may be chosen); an empty list when the dialog was cancelled.
    void pick_files(std::string const& title, ServiceDone done);

    GtkWindow* m_window;
    bool m_automation;
    StatsConfig m_stats;
    std::vector<PendingLink> m_links;
    std::set<std::string> m_saved;
    ClipboardWatch* m_clipboard = nullptr;
};

} // namespace pellora::gtk
