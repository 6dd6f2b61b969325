#include "shell/linux/dark_preference.h"

#include <cstdlib>

#include <gtk/gtk.h>

#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

namespace {

// The portal's org.freedesktop.appearance color-scheme: 0 no preference, 1 dark, 2 light; -1 when no
// portal answers.
int portal_color_scheme()
{
    // Without a session bus GLib would try to start one; there is no portal to ask then anyway.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return -1;
    Owned<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!bus)
        return -1;
    GVariant* reply = g_dbus_connection_call_sync(bus.get(), "org.freedesktop.portal.Desktop",
        "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "Read",
        g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, 500, nullptr, nullptr);
    if (!reply)
        return -1;
    int scheme = -1;
    GVariant* outer = nullptr;
    g_variant_get(reply, "(v)", &outer);
    GVariant* value = outer;
    // Older portals wrap the value in one more variant.
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT))
        value = g_variant_get_variant(outer);
    else if (value)
        g_variant_ref(value);
    if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
        scheme = static_cast<int>(g_variant_get_uint32(value));
    if (value)
        g_variant_unref(value);
    if (outer)
        g_variant_unref(outer);
    g_variant_unref(reply);
    return scheme;
}

} // namespace

void apply_desktop_dark_preference()
{
    auto* settings = gtk_settings_get_default();
    if (!settings)
        return;
    switch (portal_color_scheme()) {
    case 1:
        g_object_set(settings, "gtk-application-prefer-dark-theme", TRUE, nullptr);
        break;
    case 2:
        g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, nullptr);
        break;
    default:
        break;
    }
}

} // namespace pellora::gtk
