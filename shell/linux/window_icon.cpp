/*
 * Embeds a PNG in the program's read-only data at build time and decodes it from memory into the
 * window's icon; if decoding fails, the window is left unchanged.
 */
#include "shell/linux/window_icon.h"

#include "shell/linux/gobject_ptr.h"

asm(".section .rodata\n"
    ".balign 16\n"
    "pellora_window_icon:\n"
    ".incbin \"" PELLORA_WINDOW_ICON "\"\n"
    "pellora_window_icon_end:\n"
    ".previous\n");

// Declared as arrays because the labels' addresses bound the data; their difference is its size.
extern "C" unsigned char const pellora_window_icon[];
extern "C" unsigned char const pellora_window_icon_end[];

namespace pellora::gtk {

void set_window_icon(GtkWindow* window)
{
    Owned<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader)
        return;
    auto const size = static_cast<gsize>(pellora_window_icon_end - pellora_window_icon);
    if (!gdk_pixbuf_loader_write(loader.get(), pellora_window_icon, size, nullptr)
        || !gdk_pixbuf_loader_close(loader.get(), nullptr))
        return;
    // The loader owns the pixbuf, so no unref belongs here.
    if (auto* icon = gdk_pixbuf_loader_get_pixbuf(loader.get()))
        gtk_window_set_icon(window, icon);
}

} // namespace pellora::gtk
