// shell/linux/downloads.h: files the page hands to the user (downloads of blobs it made) are saved where
// the user says in a save dialog; a failure reaches the page through the report function (the shell
// sends it as the event "download-failed").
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

    Downloads(GtkWindow* window, bool automation, Report report);

    // Handles every download started in `context` from now on.
    void attach(WebKitWebContext* context);

private:
    static void started(WebKitWebContext*, WebKitDownload* download, gpointer self);
    static gboolean decide_destination(WebKitDownload* download, gchar* suggested, gpointer self);
    static void failed(WebKitDownload* download, GError* error, gpointer self);

    void ask_for_destination(WebKitDownload* download, char const* name);

    GtkWindow* m_window;
    bool m_automation;
    Report m_report;
};

} // namespace pellora::gtk
