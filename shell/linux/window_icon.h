// shell/linux/window_icon.h: the window's icon, built into the program.
#pragma once

#include <gtk/gtk.h>

namespace pellora::gtk {

// Gives the window the application icon (icons/128x128@2x.png, built in), so it shows even when the
// program runs from its build folder without an installed desktop entry.
void set_window_icon(GtkWindow* window);

} // namespace pellora::gtk
