// shell/linux/bridge.h: the page's command bridge: messages in, JSON results or error texts out.
#pragma once

#include <webkit2/webkit2.h>

#include "core/bridge/dispatcher.h"
#include "shell/linux/shell_services.h"

namespace pellora::gtk {

class Bridge {
public:
    Bridge(Dispatcher& dispatcher, ShellServices& services, bool development);

    // Registers the "pellora" message handler and injects the page's script at document start.
    void attach(WebKitUserContentManager* manager, WebKitWebView* view);

    // Sends the page the event `event` with `detail`; the page's listeners registered with
    // `window.__pellora.on(event, ...)` get the detail. Only the application's own page hears it: an event
    // while another address is shown is dropped. Call on the main thread.
    void emit(std::string_view event, nlohmann::ordered_json const& detail);

private:
    static gboolean on_message(
        WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
    void handle(JSCValue* value, WebKitScriptMessageReply* reply);

    Dispatcher& m_dispatcher;
    ShellServices& m_services;
    WebKitWebView* m_view = nullptr;
    bool m_development;
};

} // namespace pellora::gtk
