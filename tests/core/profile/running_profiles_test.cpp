/*
 * Checks how the program finds out which profiles are open in a running browser. There are two
 * sources: the command lines of processes, and the lock links that browsers leave in their
 * folders. The first test supplies made-up processes and no locks. The later ones write real links
 * that name live or ended processes, first asking for the holder of a lock and then for the set of
 * running profiles built from it.
 */
#include "core/profile/running_profiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/profile/profile_locks.h"
#include "platform/host_name.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

using platform::ProcessInfo;

TEST(RunningProfiles, KnowsTheWaysBrowsersAreToldWhichProfileToOpen)
{
    // Holds what a command line leaves out: the user-data folder that goes with each group of
    // process names, the folders of Firefox profiles known by name, and the process names that
    // count as Firefox.
    RunningContext const context {
        { { { "chromium", "chromium-browser" }, "/home/ann/.config/chromium" },
            { { "chrome" }, "/home/ann/.config/google-chrome" } },
        { { "Work", "/home/ann/.config/mozilla/firefox/w.Work" },
            { "Old", "/home/ann/.mozilla/firefox/o.Old" } },
        { "firefox", "firefox-esr" },
    };
    // Process 1 names no user-data folder, so "Profile 1" is looked for under the one of its name,
    // /home/ann/.config/chromium. Process 2 names /w/ud and that replaces the default. Process 4
    // has a name the context does not know, so its argument counts for nothing. Processes 5 to 8
    // cover a profile given by name, by a separate path, by a joined path and by an upper-case
    // option with one dash.
    RunningProfiles const running(
        {
            ProcessInfo { 1, "chromium", { "/usr/lib/chromium/chromium", "--profile-directory=Profile 1" } },
            ProcessInfo { 2, "chrome",
                { "/opt/google/chrome/chrome", "--user-data-dir=/w/ud", "--profile-directory=Profile 4",
                    "--profile-directory=Profile 5" } },
            // Helpers never carry the profile; one that did would not be believed.
            ProcessInfo { 3, "chromium",
                { "/usr/lib/chromium/chromium", "--type=renderer", "--profile-directory=Profile 2" } },
            ProcessInfo { 4, "unknown", { "/opt/other/other", "--profile-directory=Profile 3" } },
            ProcessInfo { 5, "firefox-esr", { "firefox-esr", "-P", "Work" } },
            ProcessInfo { 6, "firefox", { "/usr/lib/firefox/firefox", "--profile", "/p/two dashes" } },
            ProcessInfo { 7, "firefox", { "firefox", "--profile=/p/joined", "-p", "Nobody" } },
            ProcessInfo { 8, "firefox", { "firefox", "-PROFILE", "/p/upper" } },
            ProcessInfo { 9, "ssh", { "/usr/bin/ssh", "-p", "Old", "host" } },
        },
        context);
    struct Case {
        char const* path;
        bool running;
    };
    // For process 2 both the user-data folder /w/ud and the profile inside it count as running.
    Case const cases[] = {
        { "/home/ann/.config/chromium/Profile 1", true },
        { "/home/ann/.config/google-chrome/Profile 1", false },
        { "/w/ud/Profile 4", true },
        { "/w/ud/Profile 5", false }, // the browser takes the first
        { "/w/ud", true },
        { "/home/ann/.config/chromium/Profile 2", false },
        { "/home/ann/.config/chromium/Profile 3", false },
        { "/home/ann/.config/mozilla/firefox/w.Work", true },
        { "/home/ann/.mozilla/firefox/o.Old", false }, // ssh -p is not Firefox's -P
        { "/p/two dashes", true },
        { "/p/joined", true },
        { "/p/upper", true },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(running.contains(c.path), c.running);
    }
}

TEST(ProfileLocks, ReadTheProcessTheBrowsersWriteIntoTheirLinks)
{
    // A host name may hold dashes itself, so the process number is what follows the last one:
    // "my-host.lan-42" splits into "my-host.lan" and 42.
    EXPECT_EQ(parse_singleton_lock("vm-10099"), (ChromeLockOwner { "vm", 10099 }));
    EXPECT_EQ(parse_singleton_lock("my-host.lan-42"), (ChromeLockOwner { "my-host.lan", 42 }));
    EXPECT_EQ(parse_firefox_lock("127.0.0.1:+11661"), 11661u);
    // An IPv6 address is full of colons, so only the pair ":+" marks the start of the number.
    EXPECT_EQ(parse_firefox_lock("fe80::1:+7"), 7u);
    // Refused are a missing host, a missing number, zero, trailing letters and a number too large
    // for a process id.
    for (auto const* text : { "", "vm", "vm-", "-5", "vm-0", "vm-12x", "vm-99999999999" })
        EXPECT_FALSE(parse_singleton_lock(text)) << text;
    for (auto const* text : { "", "127.0.0.1", "127.0.0.1:+", "127.0.0.1:5", "127.0.0.1:+0", "a:+-3" })
        EXPECT_FALSE(parse_firefox_lock(text)) << text;
}

// A lock link as a browser leaves it, naming `pid`, optionally dated back by `age_seconds`.
void write_lock(std::filesystem::path const& link, std::string const& target, int age_seconds = 0)
{
    // Creating a link fails when the name is taken, and the cases below write the same link again
    // and again.
    std::filesystem::remove(link);
    std::filesystem::create_symlink(target, link);
    if (age_seconds > 0) {
        timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= age_seconds;
        times[1] = times[0];
        // The time is set on the link itself. Its target is no real path, so following it would
        // fail. Both the access and the modification time are moved back.
        ASSERT_EQ(utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
}

// A process number that was in use and is free again.
int ended_pid()
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    // Until it is waited for, an ended child keeps its process number, and the number would still
    // look taken.
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(ProfileLocks, OnlyALiveProcessThatWroteTheLockHoldsIt)
{
    test::TempDir root;
    // Started just now, so a lock dated back by 3600 seconds is older than the process it names.
    test::ProcessWithArguments browser({});
    auto const host = platform::host_name();
    auto const live = std::to_string(browser.pid);
    auto const dead = std::to_string(ended_pid());
    struct Case {
        char const* name;
        std::string chrome_target, firefox_target;
        int age_seconds;
        bool held;
    };
    Case const cases[] = {
        { "live", host + "-" + live, "127.0.0.1:+" + live, 0, true },
        { "ended", host + "-" + dead, "127.0.0.1:+" + dead, 0, false },
        // Written long before the process started: its number was reused after a crash.
        { "reused number", host + "-" + live, "127.0.0.1:+" + live, 3600, false },
        { "other host", "elsewhere-" + live, "127.0.0.1:+" + live, 0, false },
    };
    auto const folder = root.mkdir("profile");
    // Without a link there is no holder.
    EXPECT_FALSE(chrome_lock_holder(folder));
    EXPECT_FALSE(firefox_lock_holder(folder));
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        write_lock(folder / "SingletonLock", c.chrome_target, c.age_seconds);
        EXPECT_EQ(chrome_lock_holder(folder).has_value(), c.held);
        // Firefox's link carries an address and not a host name, so the case of a foreign host
        // applies to Chrome's lock alone.
        if (std::string(c.name) != "other host") {
            write_lock(folder / "lock", c.firefox_target, c.age_seconds);
            EXPECT_EQ(firefox_lock_holder(folder).has_value(), c.held);
        }
    }
    // A lock that is a plain file (Firefox's own .parentlock is one) names nobody.
    root.write("plain/SingletonLock", host + "-" + live);
    // The content would be a valid lock naming a live process, but the owner is taken from a
    // link's target and not from a file's text.
    EXPECT_FALSE(chrome_lock_holder(root / "plain"));
}

TEST(RunningProfiles, ALiveLockMarksTheFolderOrTheProfilesItsBrowserOpened)
{
    test::TempDir root;
    test::ProcessWithArguments browser({});
    auto const holder = platform::host_name() + "-" + std::to_string(browser.pid);
    // A managed profile is a whole user-data folder; Firefox locks the profile folder itself.
    auto const managed = root.mkdir("managed");
    // This folder has no Local State file and no profile folders, so the lock marks the folder as
    // a whole.
    write_lock(managed / "SingletonLock", holder);
    auto const fox = root.mkdir("fox");
    write_lock(fox / "lock", "127.0.0.1:+" + std::to_string(browser.pid));
    // In a user-data folder, the profiles of the current session count.
    root.write(
        "ud/Local State", R"({"profile": {"last_active_profiles": ["Profile 2"], "last_used": "Default"}})");
    for (auto const* name : { "Default", "Profile 1", "Profile 2" })
        root.mkdir(std::string("ud/") + name);
    write_lock(root / "ud/SingletonLock", holder);
    // A browser started on one profile has it open, and those opened later show in its session.
    test::ProcessWithArguments second({ "--profile-directory=Profile 1" });
    root.write("ud2/Local State", R"({"profile": {"last_active_profiles": ["Profile 2"]}})");
    for (auto const* name : { "Default", "Profile 1", "Profile 2" })
        root.mkdir(std::string("ud2/") + name);
    write_lock(root / "ud2/SingletonLock", platform::host_name() + "-" + std::to_string(second.pid));
    // A stale lock of a browser that ended marks nothing.
    root.write("stale/Local State", "{}");
    root.mkdir("stale/Default");
    write_lock(root / "stale/SingletonLock", platform::host_name() + "-" + std::to_string(ended_pid()));

    // With no processes passed in, whatever counts as running below was found through a lock.
    RunningProfiles const running(std::vector<ProcessInfo> {});
    EXPECT_TRUE(running.contains(managed.string()));
    // The slash at the end must not matter when paths are compared.
    EXPECT_TRUE(running.contains(fox.string() + "/"));
    EXPECT_TRUE(running.contains((root / "ud/Profile 2").string()));
    EXPECT_FALSE(running.contains((root / "ud/Profile 1").string()));
    // "Default" is the last used profile here, but it is not in the session list, so it does not
    // count as open.
    EXPECT_FALSE(running.contains((root / "ud/Default").string()));
    // "Profile 1" comes from the command line of the lock's holder and "Profile 2" from the
    // session list, and the two add up.
    EXPECT_TRUE(running.contains((root / "ud2/Profile 1").string()));
    EXPECT_TRUE(running.contains((root / "ud2/Profile 2").string()));
    EXPECT_FALSE(running.contains((root / "ud2/Default").string()));
    EXPECT_FALSE(running.contains((root / "stale/Default").string()));
    EXPECT_FALSE(running.contains((root / "elsewhere").string()));
}

} // namespace
} // namespace pellora
