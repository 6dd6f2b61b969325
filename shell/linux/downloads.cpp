/*
 * Follows each download of a web context from its start to a report. `started` hooks three
 * handlers to it; `decide_destination` picks the path, from the test folder or a save dialog, and
 * the download then ends in `finished`, preceded by `failed` when it went wrong. A mark set on the
 * download by `failed` tells `finished` to stay silent, so a failed save is not also reported as
 * saved.
 */
#include "shell/linux/downloads.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/log.h"
#include "shell/common/download_name.h"
#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

namespace {

constexpr char kTestDownloadFolderVariable[] = "PELLORA_TEST_DOWNLOAD_DIR";
// Set on a download that failed: WebKit ends a failed download with "finished" too.
constexpr char kFailedMark[] = "pellora-download-failed";

// Lives on the heap from the showing of the dialog to its response. The chooser is a bare pointer
// whose one reference the response handler drops by hand; the download is held so that it outlasts
// the wait.
struct SaveDialog {
    GtkFileChooserNative* chooser;
    Owned<WebKitDownload> download;
};

std::string downloads_folder()
{
    // GLib gives null when no download folder is configured; the home folder stands in then.
    if (char const* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        return folder;
    return g_get_home_dir();
}

// Where the download went, as a file path: WebKit gives a path, or a file address in older versions.
std::string destination_path(WebKitDownload* download)
{
    char const* destination = webkit_download_get_destination(download);
    if (!destination)
        return {};
    if (g_str_has_prefix(destination, "file:")) {
        // An address that cannot be turned into a local path gives null, and so an empty result,
        // which callers treat as no destination.
        OwnedString path(g_filename_from_uri(destination, nullptr, nullptr));
        return path ? std::string(path.get()) : std::string();
    }
    return destination;
}

} // namespace

Downloads::Downloads(GtkWindow* window, bool automation, Report saved, Report failed)
    : m_window(window)
    , m_automation(automation)
    , m_saved(std::move(saved))
    , m_failed(std::move(failed))
{
}

void Downloads::attach(WebKitWebContext* context)
{
    // The handlers get a bare pointer to this object, so it must outlive the downloads of the
    // context.
    g_signal_connect(context, "download-started", G_CALLBACK(started), this);
}

void Downloads::started(WebKitWebContext*, WebKitDownload* download, gpointer self)
{
    g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), self);
    g_signal_connect(download, "failed", G_CALLBACK(failed), self);
    g_signal_connect(download, "finished", G_CALLBACK(finished), self);
}

gboolean Downloads::decide_destination(WebKitDownload* download, gchar* suggested, gpointer data)
{
    auto& self = *static_cast<Downloads*>(data);
    auto const name = download_file_name(suggested ? suggested : "");
    // Both automation and a non-empty variable are needed. With the folder "/tmp/out" and the name
    // "a.csv" the file goes to "/tmp/out/a.csv", replacing one already there since no dialog can
    // ask.
    if (char const* folder = std::getenv(kTestDownloadFolderVariable);
        self.m_automation && folder && *folder) {
        auto const path = (std::filesystem::path(folder) / name).string();
        webkit_download_set_allow_overwrite(download, TRUE);
        webkit_download_set_destination(download, path.c_str());
        return TRUE;
    }
    // Answered later: the download waits until the dialog sets a destination or cancels it.
    self.ask_for_destination(download, name.c_str());
    return TRUE;
}

void Downloads::ask_for_destination(WebKitDownload* download, char const* name)
{
    auto* chooser = gtk_file_chooser_native_new(
        "Save File", m_window, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), downloads_folder().c_str());
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name);
    auto* dialog = new SaveDialog { chooser, retain(download) };
    g_signal_connect(chooser, "response", G_CALLBACK(+[](GtkNativeDialog*, gint response, gpointer data) {
        // Takes the dialog data back, so it is freed whatever the response was.
        std::unique_ptr<SaveDialog> dialog(static_cast<SaveDialog*>(data));
        OwnedString path(response == GTK_RESPONSE_ACCEPT
                ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog->chooser))
                : nullptr);
        // Only after the file name has been read from the chooser; `path` is a copy of its own and
        // stays valid.
        g_object_unref(dialog->chooser);
        if (path) {
            // The dialog has asked about replacing an existing file already.
            webkit_download_set_allow_overwrite(dialog->download.get(), TRUE);
            webkit_download_set_destination(dialog->download.get(), path.get());
        } else {
            // Also reached when the dialog is closed or gives no local path. The download then
            // ends through `failed` as cancelled by the user, which reports nothing.
            webkit_download_cancel(dialog->download.get());
        }
    }),
        dialog);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser));
}

void Downloads::failed(WebKitDownload* download, GError* error, gpointer data)
{
    // Set before the check for a cancelled save, because `finished` must skip that one as well.
    g_object_set_data(G_OBJECT(download), kFailedMark, GINT_TO_POINTER(1));
    // A dialog the user cancelled ends the download this way; that is no failure to report.
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
        return;
    auto const destination = destination_path(download);
    // A failure may come before a destination is set. With one, the text reads like "Could not
    // save /tmp/a.csv: disk full"; without one, "Could not save the file: disk full".
    std::string text
        = destination.empty() ? std::string("Could not save the file") : "Could not save " + destination;
    text += std::string(": ") + (error ? error->message : "unknown error");
    log::get("shell")->warn("[DOWNLOAD] {}", text);
    static_cast<Downloads*>(data)->m_failed(text);
}

void Downloads::finished(WebKitDownload* download, gpointer data)
{
    if (g_object_get_data(G_OBJECT(download), kFailedMark))
        return;
    auto const path = destination_path(download);
    if (path.empty())
        return;
    log::get("shell")->debug("[DOWNLOAD] saved {}", path);
    static_cast<Downloads*>(data)->m_saved(path);
}

} // namespace pellora::gtk
