// shell/desktop_app.h: the desktop application with its one window, as each platform's shell builds it.
#pragma once

#include <string>
#include <vector>

#include "shell/common/pending_link.h"

namespace pellora {

struct DesktopOptions {
    // Lets a WebDriver session drive the window (end-to-end tests).
    bool automation = false;
    // Loads the interface from the development server instead of the embedded files.
    bool development = false;
    // Links to open in a profile the user picks; a second start hands its links to the running one.
    std::vector<PendingLink> links;
};

// Starts the shell and runs its event loop until the user quits; returns the process's exit status.
int run_desktop_app(DesktopOptions const& options);

} // namespace pellora
