/*
 * Answers the page's "shell." commands and holds what they need between calls: links not yet
 * taken, saved paths and the clipboard source. A call is looked up and decoded, then either
 * answered at once or, for a dialog, the clipboard or a notification, its `done` is moved into a
 * callback that answers later. Under automation, environment variables stand in for the dialogs
 * and the link handler. add_links, add_saved and set_clipboard supply the state that the matching
 * services read.
 */
#include "shell/linux/shell_services.h"

#include <cstdlib>
#include <fstream>
#include <utility>

#include "shell/common/app_identity.h"
#include "shell/common/navigation_rules.h"
#include "shell/common/shell_commands.h"
#include "shell/linux/desktop_notifications.h"
#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

using json = nlohmann::ordered_json;

namespace {

// Under --automation only: WebDriver cannot answer native dialogs or see the system's link handler, so
// the end-to-end suite names the folder the dialog returns and a file that records opened addresses.
constexpr char kTestFolderVariable[] = "PELLORA_TEST_PICK_FOLDER";
// The files the file dialog returns, one path a line; empty for a cancelled dialog.
constexpr char kTestFilesVariable[] = "PELLORA_TEST_PICK_FILES";
// An empty value counts as unset here, while for the two dialog variables above an empty value
// means that the user cancelled.
constexpr char kTestOpenedLinksVariable[] = "PELLORA_TEST_OPENED_LINKS";

// What one open dialog needs until its response arrives, shared by both pickers. It lives on the
// heap because the picker returns while the dialog is still showing.
struct FolderDialog {
    GtkFileChooserNative* chooser;
    ServiceDone done;
};

json lines_of(std::string_view text)
{
    // Empty lines are dropped, so "/a\n\n/b\n" gives ["/a", "/b"] and an empty text gives [].
    auto lines = json::array();
    while (!text.empty()) {
        auto const end = text.find('\n');
        // Without a newline `end` is npos, and substr then takes all that is left, so a last line
        // needs no newline.
        if (auto line = text.substr(0, end); !line.empty())
            lines.push_back(std::string(line));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

} // namespace

json clipboard_json(ClipboardText const& seen)
{
    // The key "text" is present even without a text, as null.
    return { { "text", seen.text ? json(*seen.text) : json(nullptr) }, { "secret", seen.secret } };
}

ShellServices::ShellServices(GtkWindow* window, bool automation, StatsConfig stats)
    : m_window(window)
    , m_automation(automation)
    , m_stats(std::move(stats))
{
}

bool ShellServices::is_service(std::string const& name) { return name.starts_with("shell."); }

void ShellServices::call(std::string const& name, json const& args, ServiceDone done)
{
    auto const* command = find_shell_command(name);
    if (!command) {
        done(fail("Unknown command: " + name));
        return;
    }
    // The std::get calls below must name the type each command declares for that argument, and
    // at() its position: a changed declaration has to be matched here, or they throw.
    auto decoded = Args::decode(command->name, command->args, args);
    if (!decoded) {
        done(fail(decoded.error()));
        return;
    }
    auto& values = decoded->values();
    switch (command->service) {
    case ShellService::AppInfo:
        // The page shows folders inside the home folder shortened ("~/code/shop").
        done(as_json(AppInfo { std::string(identity::kProductName), std::string(identity::version()),
            std::string(identity::kIdentifier), "WebKitGTK", std::string(g_get_home_dir()) }));
        return;
    case ShellService::StatsConfig:
        done(as_json(m_stats));
        return;
    case ShellService::TakeLinks:
        // Leaves an empty list behind, so each link is handed out once and a second call answers
        // [].
        done(as_json(std::exchange(m_links, {})));
        return;
    case ShellService::PickFolder: {
        auto const title = std::get<std::optional<std::string>>(values.at(0)).value_or("");
        // A missing title and an empty one both get the default.
        pick_folder(title.empty() ? "Select folder" : title, std::move(done));
        return;
    }
    case ShellService::PickFiles: {
        auto const title = std::get<std::optional<std::string>>(values.at(0)).value_or("");
        pick_files(title.empty() ? "Select files" : title, std::move(done));
        return;
    }
    case ShellService::ClipboardText: {
        // Null until set_clipboard is called with a watch.
        if (!m_clipboard) {
            done(fail("The clipboard cannot be read"));
            return;
        }
        bool const secrets = std::get<std::optional<bool>>(values.at(0)).value_or(false);
        m_clipboard->read(
            secrets, [done = std::move(done)](ClipboardText const& seen) { done(clipboard_json(seen)); });
        return;
    }
    case ShellService::Notify:
        // Success has nothing to tell, so the page gets null, as it does from the two services
        // below.
        send_desktop_notification(std::get<std::string>(values.at(0)), std::get<std::string>(values.at(1)),
            [done = std::move(done)](
                Result<void> sent) { done(sent ? Result<json>(nullptr) : fail(sent.error())); });
        return;
    case ShellService::ShowInFolder: {
        auto shown = show_in_folder(std::get<std::string>(values.at(0)));
        done(shown ? Result<json>(nullptr) : fail(shown.error()));
        return;
    }
    case ShellService::OpenUrl: {
        auto opened = open_external(std::get<std::string>(values.at(0)));
        done(opened ? Result<json>(nullptr) : fail(opened.error()));
        return;
    }
    }
}

Result<void> ShellServices::open_external(std::string const& address)
{
    // Checked before the automation branch, so tests meet the same refusal as users.
    if (!is_external_address(address))
        return fail("Only web, mail and telephone addresses can be opened: " + address);
    if (char const* record = std::getenv(kTestOpenedLinksVariable); m_automation && record && *record) {
        // Appended one address a line, so a test can read several openings in order; the call then
        // counts as opened.
        std::ofstream(record, std::ios::app) << address << "\n";
        return {};
    }
    GError* raw = nullptr;
    if (!gtk_show_uri_on_window(m_window, address.c_str(), GDK_CURRENT_TIME, &raw)) {
        OwnedError error(raw);
        return fail("Failed to open " + address + ": " + (error ? error->message : "unknown error"));
    }
    return {};
}

Result<void> ShellServices::show_in_folder(std::string const& path)
{
    // Only what this window saved: the page cannot have any folder of the machine opened.
    if (!m_saved.contains(path))
        return fail("Only files Pellora saved can be shown: " + path);
    OwnedString folder(g_path_get_dirname(path.c_str()));
    // Gives null for a path that is not absolute, which is answered as an error below.
    OwnedString address(g_filename_to_uri(folder.get(), nullptr, nullptr));
    if (!address)
        return fail(std::string("Failed to open ") + folder.get() + ": not a local folder");
    if (char const* record = std::getenv(kTestOpenedLinksVariable); m_automation && record && *record) {
        std::ofstream(record, std::ios::app) << address.get() << "\n";
        return {};
    }
    GError* raw = nullptr;
    if (!gtk_show_uri_on_window(m_window, address.get(), GDK_CURRENT_TIME, &raw)) {
        OwnedError error(raw);
        return fail(std::string("Failed to open ") + folder.get() + ": "
            + (error ? error->message : "unknown error"));
    }
    return {};
}

void ShellServices::add_links(std::vector<PendingLink> const& links)
{
    // Appended, so links that arrive before the page has taken the earlier ones wait behind them.
    m_links.insert(m_links.end(), links.begin(), links.end());
}

void ShellServices::pick_folder(std::string const& title, ServiceDone done)
{
    if (char const* chosen = std::getenv(kTestFolderVariable); m_automation && chosen) {
        // Set but empty plays a cancelled dialog and answers null.
        done(*chosen ? json(chosen) : json(nullptr));
        return;
    }
    auto* chooser = gtk_file_chooser_native_new(
        title.c_str(), m_window, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Select", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    // Freed by the response handler, which takes the pointer back; the chooser is no widget of the
    // window, so its reference is released there too.
    auto* dialog = new FolderDialog { chooser, std::move(done) };
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog*, gint response, gpointer data) {
        // Owns the struct until the handler returns, which keeps `done` alive while it runs.
        std::unique_ptr<FolderDialog> dialog(static_cast<FolderDialog*>(data));
        // Stays null when the dialog is cancelled or the choice has no local path.
        json result = nullptr;
        if (response == GTK_RESPONSE_ACCEPT) {
            OwnedString path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog->chooser)));
            if (path)
                result = std::string(path.get());
        }
        // The path is already copied, so the chooser can go before `done` runs.
        g_object_unref(dialog->chooser);
        dialog->done(result);
    }),
        dialog);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void ShellServices::pick_files(std::string const& title, ServiceDone done)
{
    if (char const* chosen = std::getenv(kTestFilesVariable); m_automation && chosen) {
        done(lines_of(chosen));
        return;
    }
    auto* chooser = gtk_file_chooser_native_new(
        title.c_str(), m_window, GTK_FILE_CHOOSER_ACTION_OPEN, "_Select", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), TRUE);
    // Only files the system can rename in place: never a copy a portal or a remote location hands out.
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(chooser), TRUE);
    auto* dialog = new FolderDialog { chooser, std::move(done) };
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog*, gint response, gpointer data) {
        std::unique_ptr<FolderDialog> dialog(static_cast<FolderDialog*>(data));
        // A cancelled dialog answers an empty list, not null as the folder dialog does.
        auto paths = json::array();
        if (response == GTK_RESPONSE_ACCEPT) {
            GSList* chosen = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog->chooser));
            for (GSList* item = chosen; item; item = item->next)
                paths.push_back(std::string(static_cast<char const*>(item->data)));
            // The list and its strings both belong to the caller; the paths were copied above, so
            // both are freed here.
            g_slist_free_full(chosen, g_free);
        }
        g_object_unref(dialog->chooser);
        dialog->done(paths);
    }),
        dialog);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

} // namespace pellora::gtk
