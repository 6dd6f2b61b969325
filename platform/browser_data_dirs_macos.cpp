/*
 * Answers the same three functions from the macOS tables, so a build takes either this source or
 * the Linux one.
 */
#include "platform/browser_data_dirs.h"

namespace pellora::platform {

std::vector<ChromeDataDir> chrome_data_dirs(FolderEnvironment const& env)
{
    return chrome_data_dirs_macos(env);
}
FirefoxFamilyDirs firefox_family_dirs(FolderEnvironment const& env) { return firefox_family_dirs_macos(env); }
std::vector<ChromeExecutable> chrome_executables() { return chrome_executables_macos(); }

} // namespace pellora::platform
