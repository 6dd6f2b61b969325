// shell/linux/desktop_notifications.h: desktop notifications through the session's notification service.
#pragma once

#include <functional>
#include <string>

#include "core/result.h"

namespace pellora::gtk {

// Shows a notification with a title and a body through org.freedesktop.Notifications on the session bus
// (every desktop's notification service answers it; no library of its own is needed). The body is shown as
// plain text: markup characters in it are escaped for services that read markup. `done` is called on the
// main thread when the service has answered: failed with "Could not show a notification: " + the bus's
// text when there is no session bus or no notification service on it.
void send_desktop_notification(
    std::string const& title, std::string const& body, std::function<void(Result<void>)> done);

} // namespace pellora::gtk
