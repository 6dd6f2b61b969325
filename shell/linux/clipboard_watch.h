// shell/linux/clipboard_watch.h: every new text on the system clipboard while the window runs, told apart
// from copies their program marks as secret (password managers), which are never handed on as text.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <gtk/gtk.h>

namespace pellora::gtk {

struct ClipboardText {
    // The clipboard's text; none when it holds no text, or when it is secret and the secret was not asked
    // for.
    std::optional<std::string> text;
    // The owner marked the copy as secret ("x-kde-passwordManagerHint" holding "secret").
    bool secret = false;
};

class ClipboardWatch {
public:
    using Seen = std::function<void(ClipboardText const&)>;

    // Calls `seen` on the main thread for every change of the clipboard's owner (each copy), with what the
    // clipboard then holds, the text of a secret copy left out. Text offered only in the X11 forms
    // (UTF8_STRING, STRING, TEXT, COMPOUND_TEXT) is read too.
    explicit ClipboardWatch(Seen seen);
    ~ClipboardWatch();
    ClipboardWatch(ClipboardWatch const&) = delete;
    ClipboardWatch& operator=(ClipboardWatch const&) = delete;

    // Reads the clipboard now; the text of a secret copy only with `with_secret`. `done` runs on the main
    // thread, later.
    void read(bool with_secret, std::function<void(ClipboardText const&)> done);

private:
    static void owner_changed(GtkClipboard*, GdkEvent*, gpointer self);

    GtkClipboard* m_clipboard;
    gulong m_handler = 0;
    Seen m_seen;
};

} // namespace pellora::gtk
