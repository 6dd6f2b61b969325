/*
 * Makes the Linux list the program's browser table at link time.
 */
#include "platform/browser_table.h"

namespace pellora::platform {

BrowserTable browser_table() { return browser_table_linux(); }

} // namespace pellora::platform
