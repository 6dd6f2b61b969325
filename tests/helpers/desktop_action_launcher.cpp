// Starts one action of a desktop entry the way GNOME's shell does, through GLib's reader of entries:
// desktop_action_launcher ENTRY-FILE ACTION. Prints the entry's actions, one a line, when no action is
// given. Exits with 2 when GLib does not take the entry or does not list the action.
#include <cstdio>
#include <cstring>

#include <gio/gdesktopappinfo.h>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: desktop_action_launcher ENTRY-FILE [ACTION]\n");
        return 2;
    }
    GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(argv[1]);
    if (!info) {
        std::fprintf(stderr, "GLib does not take the entry %s\n", argv[1]);
        return 2;
    }
    gchar const* const* actions = g_desktop_app_info_list_actions(info);
    bool listed = false;
    for (auto* action = actions; action && *action; ++action) {
        if (argc == 2) {
            gchar* name = g_desktop_app_info_get_action_name(info, *action);
            std::printf("%s\t%s\n", *action, name);
            g_free(name);
        } else if (std::strcmp(*action, argv[2]) == 0) {
            listed = true;
        }
    }
    if (argc == 3) {
        if (!listed) {
            std::fprintf(stderr, "the entry has no action %s\n", argv[2]);
            g_object_unref(info);
            return 2;
        }
        g_desktop_app_info_launch_action(info, argv[2], nullptr);
    }
    g_object_unref(info);
    return 0;
}
