// A desktop notification service for the window tests: owns org.freedesktop.Notifications on the session
// bus it is given (DBUS_SESSION_BUS_ADDRESS, a private bus of the test), prints "ready" once it does, then
// one JSON line per notification it is sent: {"app", "summary", "body", "icon"}. Ends when its standard
// input closes, or on the terminate signal.
#include <cstdio>
#include <string>

#include <gio/gio.h>
#include <glib-unix.h>

namespace {

// GDBus checks incoming calls against these signatures before the handler runs, so on_call can
// unpack with a fixed format. The argument types of Notify must therefore stay in step with the
// format string there.
char const kInterface[] = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

std::string json_text(char const* text)
{
    std::string out = "\"";
    for (char const* c = text; *c; ++c) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
        // character.
        auto const byte = static_cast<unsigned char>(*c);
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20) {
            // An escape is six characters and a terminating null, seven in all.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

// Incremented before use, so the first notification gets 1; the notification protocol does not
// allow 0 as an id.
guint32 last_id = 0;

void on_call(GDBusConnection*, char const*, char const*, char const*, char const* method,
    GVariant* parameters, GDBusMethodInvocation* invocation, gpointer)
{
    if (g_strcmp0(method, "Notify") == 0) {
        char const *app, *icon, *summary, *body;
        guint32 replaces;
        // The & makes the strings point into parameters, so they must not be freed or kept after
        // the call. The three nulls skip the actions, hints and timeout. The icon arrives before
        // the summary, unlike in the printed line.
        g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, nullptr,
            nullptr, nullptr);
        std::printf("{\"app\": %s, \"summary\": %s, \"body\": %s, \"icon\": %s}\n", json_text(app).c_str(),
            json_text(summary).c_str(), json_text(body).c_str(), json_text(icon).c_str());
        // Output to a pipe is buffered in blocks, so without the flush a waiting test would not
        // see the line. It is written out before the sender gets its reply.
        std::fflush(stdout);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", ++last_id));
    } else if (g_strcmp0(method, "GetCapabilities") == 0) {
        char const* capabilities[] = { "body", "body-markup", nullptr };
        // The ^as format takes a null-terminated array of C strings, hence the closing nullptr.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
    } else if (g_strcmp0(method, "GetServerInformation") == 0) {
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(ssss)", "pellora-test-listener", "pellora", "1", "1.2"));
    } else {
        // Of the declared methods only CloseNotification gets here, and it returns no values, so
        // an empty reply completes the call.
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

} // namespace

int main()
{
    GError* error = nullptr;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, &error);
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "no session bus: %s\n", error->message);
        return 1;
    }
    GDBusInterfaceVTable const table { on_call, nullptr, nullptr, {} };
    // The object is registered before the name is requested, so a client that sees the name, or a
    // test that reads "ready", finds the methods already answering.
    if (!g_dbus_connection_register_object(
            bus, "/org/freedesktop/Notifications", node->interfaces[0], &table, nullptr, nullptr, &error)) {
        std::fprintf(stderr, "%s\n", error->message);
        return 1;
    }
    GMainLoop* loop = g_main_loop_new(nullptr, false);
    // Both callbacks run from the main loop, so nothing is printed until it starts below. Without
    // queueing, a name that is already owned is reported at once through the second callback,
    // which ends the program instead of waiting for its turn.
    g_bus_own_name_on_connection(
        bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
        [](GDBusConnection*, char const*, gpointer) {
            std::printf("ready\n");
            std::fflush(stdout);
        },
        [](GDBusConnection*, char const*, gpointer loop) {
            std::fprintf(stderr, "the name org.freedesktop.Notifications is taken\n");
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
        },
        loop, nullptr);
    // GLib runs this callback from the main loop and not inside the signal handler, where quitting
    // the loop would not be allowed.
    g_unix_signal_add(
        SIGTERM,
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        loop);
    GIOChannel* input = g_io_channel_unix_new(0);
    // End of input can show up as plain readability, not only as a hang-up, so G_IO_IN is watched
    // too and a read tells the cases apart. Data that does arrive is read and dropped; left
    // unread, it would wake the loop again and again.
    g_io_add_watch(
        input, static_cast<GIOCondition>(G_IO_HUP | G_IO_ERR | G_IO_IN),
        [](GIOChannel* channel, GIOCondition, gpointer loop) -> gboolean {
            char buffer[256];
            gsize read = 0;
            auto status = g_io_channel_read_chars(channel, buffer, sizeof buffer, &read, nullptr);
            if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        },
        loop);
    g_main_loop_run(loop);
    return 0;
}
