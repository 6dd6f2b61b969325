/*
 * Reads the clipboard through a chain of asynchronous GTK requests: the offered targets, the
 * secret hint if it is among them, then the text. One heap object carries the state along; each
 * request takes it as a raw pointer and each callback puts it back under a unique_ptr, so it is
 * freed once. A change of owner and a direct read go down the same path.
 */
#include "shell/linux/clipboard_watch.h"

#include <cstring>
#include <memory>
#include <utility>

#include "core/log.h"
#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

namespace {

// The target password managers (KeePassXC and others) add to a copy they want kept out of histories.
constexpr char kSecretHintTarget[] = "x-kde-passwordManagerHint";

// One read in flight: the targets first (is it secret?), then the text.
struct Read {
    GtkClipboard* clipboard;
    bool with_secret;
    std::function<void(ClipboardText const&)> done;
    ClipboardText found;
};

void read_text(std::unique_ptr<Read> read)
{
    // A secret that was not asked for ends here, before its text is even requested.
    if (read->found.secret && !read->with_secret) {
        read->done(read->found);
        return;
    }
    // Copied out first: release() empties the pointer, and the order in which arguments are
    // evaluated is not fixed.
    auto* clipboard = read->clipboard;
    gtk_clipboard_request_text(
        clipboard,
        [](GtkClipboard*, gchar const* text, gpointer data) {
            std::unique_ptr<Read> read(static_cast<Read*>(data));
            // Null means that no text could be had; `done` still runs, with the text left unset.
            if (text)
                read->found.text = std::string(text);
            read->done(read->found);
        },
        read.release());
}

void check_hint(std::unique_ptr<Read> read)
{
    auto* clipboard = read->clipboard;
    gtk_clipboard_request_contents(
        clipboard, gdk_atom_intern_static_string(kSecretHintTarget),
        [](GtkClipboard*, GtkSelectionData* data, gpointer raw) {
            std::unique_ptr<Read> read(static_cast<Read*>(raw));
            int length = 0;
            auto const* bytes = data ? gtk_selection_data_get_data_with_length(data, &length) : nullptr;
            std::string_view const hint
                = bytes && length > 0 ? std::string_view(reinterpret_cast<char const*>(bytes), length) : "";
            // The hint's content decides, not its presence: anything but exactly "secret" counts
            // as an ordinary copy.
            read->found.secret = hint == "secret";
            read_text(std::move(read));
        },
        read.release());
}

} // namespace

ClipboardWatch::ClipboardWatch(Seen seen)
    : m_clipboard(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD))
    , m_seen(std::move(seen))
{
    m_handler = g_signal_connect(m_clipboard, "owner-change", G_CALLBACK(owner_changed), this);
}

ClipboardWatch::~ClipboardWatch()
{
    // Stops new signals only. A read in flight owns a copy of its callback and still calls it, so
    // what the callback refers to must live on.
    if (m_handler)
        g_signal_handler_disconnect(m_clipboard, m_handler);
}

void ClipboardWatch::owner_changed(GtkClipboard*, GdkEvent*, gpointer self)
{
    auto& watch = *static_cast<ClipboardWatch*>(self);
    log::get("shell")->trace("[CLIPBOARD] owner changed");
    watch.read(false, watch.m_seen);
}

void ClipboardWatch::read(bool with_secret, std::function<void(ClipboardText const&)> done)
{
    auto read = std::make_unique<Read>(Read { m_clipboard, with_secret, std::move(done), {} });
    gtk_clipboard_request_targets(
        m_clipboard,
        [](GtkClipboard*, GdkAtom* atoms, gint count, gpointer data) {
            std::unique_ptr<Read> read(static_cast<Read*>(data));
            bool hinted = false;
            // With no targets the loop is skipped and the text is requested directly.
            for (gint i = 0; i < count && !hinted; ++i) {
                OwnedString name(gdk_atom_name(atoms[i]));
                hinted = name.get() && std::strcmp(name.get(), kSecretHintTarget) == 0;
            }
            if (hinted)
                check_hint(std::move(read));
            else
                read_text(std::move(read));
        },
        read.release());
}

} // namespace pellora::gtk
