/*
 * Selects the Linux tables at link time; linking the macOS counterpart as well would define these
 * three functions twice.
 */
#include "platform/browser_data_dirs.h"

namespace pellora::platform {

std::vector<ChromeDataDir> chrome_data_dirs(FolderEnvironment const& env)
{
    return chrome_data_dirs_linux(env);
}
FirefoxFamilyDirs firefox_family_dirs(FolderEnvironment const& env) { return firefox_family_dirs_linux(env); }
std::vector<ChromeExecutable> chrome_executables() { return chrome_executables_linux(); }

} // namespace pellora::platform
