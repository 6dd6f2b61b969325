// shell/linux/downloads.h: files the page hands to the user (downloads of blobs it made) are saved where
// the user says in a save dialog; the file saved and a failure reach the page through the two report
// functions (the shell sends them as the events "download-saved" and "download-failed").
#pragma once

#include <functional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace pellora::gtk {

class Downloads {
public:
    // Under `automation`, the environment variable PELLORA_TEST_DOWNLOAD_DIR may name the folder
    // downloads go to without a dialog, since WebDriver cannot answer native dialogs.
    using Report = std::function<void(std::string const& text)>;

    // `saved` gets the full path of each file saved whole; `failed` the text of each save that failed
    // (a save the user cancelled is neither).
    Downloads(GtkWindow* window, bool automation, Report saved, Report failed);

    // Handles every download started in `context` from now on.
    void attach(WebKitWebContext* context);

private:
    static void started(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static gboolean decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
    static void failed(WebKitDownload* download, GError* error, gpointer self);
    static void finished(WebKitDownload* download, gpointer self);

    void ask_for_destination(WebKitDownload* download, char const* name);

    GtkWindow* m_window;
    bool m_automation;
    Report m_saved;
    Report m_failed;
};

} // namespace pellora::gtk
