// shell/linux/dark_preference.h: following the desktop's light or dark preference in the page.
#pragma once

namespace pellora::gtk {

// Makes the page's prefers-color-scheme follow the desktop: the settings portal's color-scheme where a
// portal answers, else GTK's own prefer-dark setting or a theme whose name ends in "-dark", which
// WebKitGTK already follows.
void apply_desktop_dark_preference();

} // namespace pellora::gtk
