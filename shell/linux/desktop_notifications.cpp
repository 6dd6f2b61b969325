/*
 * Shows a notification through two chained asynchronous calls: the session bus is fetched first,
 * then Notify is called on it. One heap-allocated `Pending` carries the texts and the callback
 * through both. Each step takes it back into a unique_ptr and either releases it to the next call
 * or hands it to `answer`, which ends the chain by calling `done`.
 */
#include "shell/linux/desktop_notifications.h"

#include <memory>

#include <gio/gio.h>

#include "shell/common/app_identity.h"
#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

namespace {

using Done = std::function<void(Result<void>)>;

struct Pending {
    std::string title;
    std::string body;
    Done done;
};

void answer(std::unique_ptr<Pending> pending, GError* raw)
{
    // Owns the error from here on; null means success.
    OwnedError error(raw);
    if (error)
        pending->done(fail(std::string("Could not show a notification: ") + error->message));
    else
        pending->done({});
}

void on_notified(GObject* source, GAsyncResult* result, gpointer data)
{
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply)
        g_variant_unref(reply);
    answer(std::move(pending), error);
}

void on_bus(GObject*, GAsyncResult* result, gpointer data)
{
    // Takes ownership back first, so an early return frees the texts too.
    std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
    GError* error = nullptr;
    Owned<GDBusConnection> bus(g_bus_get_finish(result, &error));
    if (!bus) {
        answer(std::move(pending), error);
        return;
    }
    OwnedString body(g_markup_escape_text(pending->body.c_str(), -1));
    std::string const app_name(identity::kProductName);
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // Lets the service show Pellora's name and icon from its desktop entry.
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("pellora"));
    // A null for "as" sends an empty list of actions, and building the tuple uses up `hints`. The
    // last -1 leaves the display time to the service.
    GVariant* arguments = g_variant_new("(susssasa{sv}i)", app_name.c_str(), 0u, "pellora",
        pending->title.c_str(), body.get(), nullptr, &hints, -1);
    g_dbus_connection_call(bus.get(), "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
        "org.freedesktop.Notifications", "Notify", arguments, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        -1, nullptr, on_notified, pending.release());
}

} // namespace

void send_desktop_notification(std::string const& title, std::string const& body, Done done)
{
    auto* pending = new Pending { title, body, std::move(done) };
    g_bus_get(G_BUS_TYPE_SESSION, nullptr, on_bus, pending);
}

} // namespace pellora::gtk
