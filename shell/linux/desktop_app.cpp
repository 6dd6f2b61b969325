#include "shell/desktop_app.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/bridge/dispatcher.h"
#include "core/bridge/startup.h"
#include "core/log.h"
#include "platform/app_dirs.h"
#include "shell/common/app_identity.h"
#include "shell/common/navigation_rules.h"
#include "shell/common/pending_link.h"
#include "shell/common/stats_config.h"
#include "shell/linux/bridge.h"
#include "shell/linux/clipboard_watch.h"
#include "shell/linux/dark_preference.h"
#include "shell/linux/dev_server_wait.h"
#include "shell/linux/downloads.h"
#include "shell/linux/gobject_ptr.h"
#include "shell/linux/page_painting.h"
#include "shell/linux/paint_timing.h"
#include "shell/linux/scheme_handler.h"
#include "shell/linux/shell_services.h"
#include "shell/linux/window_icon.h"
#include "shell/program_files.h"

namespace pellora {

namespace {

using namespace gtk;

// Everything the running application owns; lives for the whole event loop.
struct Application {
    DesktopOptions options;
    // Read once: the core's folders and the web view's own come from the same environment.
    platform::FolderEnvironment environment;
    std::unique_ptr<AppState> state;
    std::unique_ptr<Dispatcher> dispatcher;
    AssetStore assets { embedded_ui() };
    StatsConfig stats;
    std::unique_ptr<ServedPages> pages;
    std::unique_ptr<ShellServices> services;
    std::unique_ptr<Bridge> bridge;
    std::unique_ptr<Downloads> downloads;
    std::unique_ptr<ClipboardWatch> clipboard;
    // Under --dev: the notice shown while the development server does not answer, and the retries.
    std::unique_ptr<DevServerWait> dev_server;
    Owned<WebKitWebContext> context;
    WebKitWebView* view = nullptr; // owned by the window
    GtkWidget* window = nullptr;
    // Links that arrived before the window and its services existed.
    std::vector<PendingLink> early_links;
};

std::string folder_text(std::filesystem::path const& path) { return path.string(); }

gboolean decide_policy(
    WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    auto& app = *static_cast<Application*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    std::string const address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION
        && is_app_address(address, app.options.development)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // A file the page made and hands to the user: saved, never shown in place of the page.
    if (is_app_blob_address(address, app.options.development)) {
        webkit_policy_decision_download(decision);
        return TRUE;
    }
    // The window only ever shows the application's own pages; a link the user follows to the web, a
    // mail or a telephone address goes to the system's handler instead.
    if (is_external_address(address) && webkit_navigation_action_is_user_gesture(action)) {
        if (auto opened = app.services->open_external(address); !opened)
            log::get("shell")->warn("[NAVIGATION] {}", opened.error());
    } else {
        log::get("shell")->info("[NAVIGATION] refused {}", address);
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer)
{
    // The tools read and write the clipboard; every other permission is refused.
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request))
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    return TRUE;
}

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data)
{
    auto* info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(identity::kProductName).c_str());
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // The session drives the one window there is.
    g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) {
        return static_cast<Application*>(data)->view;
    }),
        data);
}

void load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer)
{
    static constexpr char const* names[] = { "started", "redirected", "committed", "finished" };
    log::get("shell")->trace("[START] page load {}", names[event]);
}

WebKitWebView* create_view(Application& app)
{
    auto const& env = app.environment;
    auto data_dir = folder_text(platform::app_data_dir(env) / "webkit");
    auto cache_dir = folder_text(platform::app_cache_dir(env) / "webkit");
    // Local storage and caches live in the application's own folders, so they survive restarts.
    Owned<WebKitWebsiteDataManager> data(
        WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory",
            data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr)));
    app.context.reset(webkit_web_context_new_with_website_data_manager(data.get()));
    webkit_web_context_set_cache_model(app.context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    // Braces: clang 14 (the sanitizer build) has no parenthesized aggregate initialisation.
    app.pages.reset(new ServedPages { app.assets, app_content_policy(app.stats) });
    register_app_scheme(app.context.get(), *app.pages);
    app.downloads->attach(app.context.get());
    if (app.options.automation) {
        webkit_web_context_set_automation_allowed(app.context.get(), TRUE);
        g_signal_connect(app.context.get(), "automation-started", G_CALLBACK(automation_started), &app);
    }

    bool const verbose = std::getenv("PELLORA_LOG") != nullptr;
    Owned<WebKitSettings> settings(
        webkit_settings_new_with_settings("enable-developer-extras", app.options.development,
            "javascript-can-access-clipboard", TRUE, "javascript-can-open-windows-automatically", FALSE,
            "enable-write-console-messages-to-stdout", verbose, nullptr));
    Owned<WebKitUserContentManager> content(webkit_user_content_manager_new());

    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.context.get(),
        "settings", settings.get(), "user-content-manager", content.get(), "is-controlled-by-automation",
        app.options.automation, nullptr));
    app.bridge->attach(content.get(), view);
    attach_paint_timing(content.get());
    g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), &app);
    g_signal_connect(view, "permission-request", G_CALLBACK(permission_request), &app);
    g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), nullptr);
    return view;
}

void activate(GtkApplication* gtk_app, gpointer data)
{
    auto& app = *static_cast<Application*>(data);
    if (app.window) {
        gtk_window_present(GTK_WINDOW(app.window));
        return;
    }
    log::get("shell")->trace("[START] window");
    apply_desktop_dark_preference();
    app.window = gtk_application_window_new(gtk_app);
    gtk_widget_set_name(app.window, std::string(identity::kWindowLabel).c_str());
    gtk_window_set_title(GTK_WINDOW(app.window), std::string(identity::kWindowTitle).c_str());
    gtk_window_set_default_size(GTK_WINDOW(app.window), identity::kWindowWidth, identity::kWindowHeight);
    set_window_icon(GTK_WINDOW(app.window));

    app.services = std::make_unique<ShellServices>(GTK_WINDOW(app.window), app.options.automation, app.stats);
    app.services->add_links(std::exchange(app.early_links, {}));
    app.bridge = std::make_unique<Bridge>(*app.dispatcher, *app.services, app.options.development);
    // The page hears of each file saved (and may then have its folder shown) and of a failed save.
    app.downloads = std::make_unique<Downloads>(
        GTK_WINDOW(app.window), app.options.automation,
        [&app](std::string const& path) {
            app.services->add_saved(path);
            OwnedString name(g_path_get_basename(path.c_str()));
            app.bridge->emit(
                "download-saved", nlohmann::ordered_json { { "path", path }, { "name", name.get() } });
        },
        [&app](std::string const& text) { app.bridge->emit("download-failed", text); });
    app.view = create_view(app);
    // Each copy made while the window runs reaches the page's clipboard history at once.
    app.clipboard = std::make_unique<ClipboardWatch>(
        [&app](ClipboardText const& seen) { app.bridge->emit("clipboard", clipboard_json(seen)); });
    app.services->set_clipboard(app.clipboard.get());
    // The page starts loading before the window is shown: the web process starts while GTK realises and
    // maps the window.
    std::string const start
        = app.options.development ? std::string(identity::kDevServerUrl) : std::string(kAppOrigin) + "/";
    if (app.options.development)
        app.dev_server = std::make_unique<DevServerWait>(app.view, start);
    webkit_web_view_load_uri(app.view, start.c_str());
    log::get("shell")->trace("[START] page requested");
    gtk_container_add(GTK_CONTAINER(app.window), GTK_WIDGET(app.view));
    gtk_widget_show_all(app.window);
    gtk_widget_grab_focus(GTK_WIDGET(app.view));
}

// This start's own links, or those of a later `pellora <link>` that found this one running: the page is
// told to ask for them, and the window comes forward.
int command_line(GApplication* gtk_app, GApplicationCommandLine* line, gpointer data)
{
    auto& app = *static_cast<Application*>(data);
    int count = 0;
    char** arguments = g_application_command_line_get_arguments(line, &count);
    auto const links = links_of_arguments({ arguments + std::min(count, 1), arguments + count });
    g_strfreev(arguments);
    log::get("shell")->debug("[LINKS] {} link(s) from {}", links.size(),
        g_application_command_line_get_is_remote(line) ? "a second start" : "this start");
    if (app.services)
        app.services->add_links(links);
    else
        app.early_links.insert(app.early_links.end(), links.begin(), links.end());
    g_application_activate(gtk_app);
    if (!links.empty() && app.bridge)
        app.bridge->emit("links", nullptr);
    return 0;
}

} // namespace

int run_desktop_app(DesktopOptions const& options)
{
    log::get("shell")->trace("[START] shell");
    Application app;
    app.options = options;
    app.stats = stats_config(
        built_stats_config(), options.automation, [](char const* name) { return std::getenv(name); });
    // The source store is loaded before the shell exists; a missing or broken file starts empty.
    app.environment = platform::current_environment();
    auto folders = app_folders(app.environment);
    app.state = load_app_state(folders);
    auto context = native_context(*app.state, std::move(folders));
    // Links clicked elsewhere go to the command, which answers them without loading the window.
    if (auto command = command_program(context.link_desktop.program))
        context.link_desktop.program = *command;
    app.dispatcher = std::make_unique<Dispatcher>(std::move(context));

    choose_page_painting();
    g_set_prgname("pellora");
    g_set_application_name(std::string(identity::kProductName).c_str());
    // One Pellora per desktop session: a second start brings the window forward and hands over the
    // links it was started on. A window driven by tests or by the development server stands on its own,
    // beside any Pellora the user runs.
    auto flags = G_APPLICATION_HANDLES_COMMAND_LINE;
    if (options.automation || options.development)
        flags = static_cast<GApplicationFlags>(flags | G_APPLICATION_NON_UNIQUE);
    Owned<GtkApplication> gtk_app(gtk_application_new(std::string(identity::kIdentifier).c_str(), flags));
    g_signal_connect(gtk_app.get(), "activate", G_CALLBACK(activate), &app);
    g_signal_connect(gtk_app.get(), "command-line", G_CALLBACK(command_line), &app);
    std::string program = "pellora";
    auto arguments = link_arguments(app.options.links);
    std::vector<char*> argv { program.data() };
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int status
        = g_application_run(G_APPLICATION(gtk_app.get()), static_cast<int>(argv.size() - 1), argv.data());
    if (status != 0)
        log::get("shell")->error("the application ended with status {}", status);
    return status;
}

} // namespace pellora
