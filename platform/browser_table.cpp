#include "platform/browser_table.h"

#include "platform/current_os.h"

namespace pellora::platform {

BrowserTable browser_table_macos()
{
    return {
        { "chrome", "Google Chrome", "google",
            { "/Applications/Google Chrome.app/Contents/MacOS/Google Chrome" } },
        { "firefox", "Firefox", "globe", { "/Applications/Firefox.app/Contents/MacOS/firefox" } },
        { "brave", "Brave", "globe", { "/Applications/Brave Browser.app/Contents/MacOS/Brave Browser" } },
        { "edge", "Microsoft Edge", "globe",
            { "/Applications/Microsoft Edge.app/Contents/MacOS/Microsoft Edge" } },
        { "arc", "Arc", "globe", { "/Applications/Arc.app/Contents/MacOS/Arc" } },
        { "chromium", "Chromium", "globe", { "/Applications/Chromium.app/Contents/MacOS/Chromium" } },
        { "vivaldi", "Vivaldi", "globe", { "/Applications/Vivaldi.app/Contents/MacOS/Vivaldi" } },
        { "opera", "Opera", "globe", { "/Applications/Opera.app/Contents/MacOS/Opera" } },
    };
}

BrowserTable browser_table_linux()
{
    return {
        { "chrome", "Google Chrome", "google",
            { "/usr/bin/google-chrome-stable", "/usr/bin/google-chrome" } },
        { "firefox", "Firefox", "globe", { "/usr/bin/firefox", "/usr/bin/firefox-esr" } },
        { "brave", "Brave", "globe", { "/usr/bin/brave-browser", "/usr/bin/brave" } },
        { "edge", "Microsoft Edge", "globe",
            { "/usr/bin/microsoft-edge-stable", "/usr/bin/microsoft-edge" } },
        { "arc", "Arc", "globe", {} },
        { "chromium", "Chromium", "globe", { "/usr/bin/chromium", "/usr/bin/chromium-browser" } },
        { "vivaldi", "Vivaldi", "globe", { "/usr/bin/vivaldi-stable", "/usr/bin/vivaldi" } },
        { "opera", "Opera", "globe", { "/usr/bin/opera" } },
    };
}

BrowserTable browser_table() { return for_this_os(browser_table_linux, browser_table_macos); }

} // namespace pellora::platform
