#include "core/profile/running_profiles.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/profile/profile_locks.h"
#include "platform/flatpak_sandboxes.h"
#include "platform/host_name.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

using platform::ProcessInfo;

TEST(RunningProfiles, KnowsTheWaysBrowsersAreToldWhichProfileToOpen)
{
    RunningContext const context {
        { { { "chromium", "chromium-browser" }, "/home/ann/.config/chromium" },
            { { "chrome" }, "/home/ann/.config/google-chrome" } },
        { { "Work", "/home/ann/.config/mozilla/firefox/w.Work" },
            { "Old", "/home/ann/.mozilla/firefox/o.Old" } },
        { "firefox", "firefox-esr" },
    };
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
    Case const cases[] = {
        // Named in their own homes' folders, which need not be this one: no lock here says they are.
        { "/home/ann/.config/chromium/Profile 1", false },
        { "/home/ann/.config/google-chrome/Profile 1", false },
        { "/w/ud/Profile 4", true },
        { "/w/ud/Profile 5", false }, // the browser takes the first
        { "/w/ud", true },
        { "/home/ann/.config/chromium/Profile 2", false },
        { "/home/ann/.config/chromium/Profile 3", false },
        { "/home/ann/.config/mozilla/firefox/w.Work", false },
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

// A descriptor on the file that a process started while it is open inherits; closed when this goes.
struct OpenFile {
    explicit OpenFile(std::filesystem::path const& file)
        : fd(open(file.c_str(), O_RDONLY))
    {
    }
    ~OpenFile() { close(fd); }
    int fd;
};

TEST(RunningProfiles, ALiveLockMarksTheFolderOrTheProfilesItsBrowserHasOpen)
{
    test::TempDir root;
    test::ProcessWithArguments browser({});
    auto const holder = platform::host_name() + "-" + std::to_string(browser.pid);
    // A managed profile is a whole user-data folder; Firefox locks the profile folder itself.
    auto const managed = root.mkdir("managed");
    write_lock(managed / "SingletonLock", holder);
    auto const fox = root.mkdir("fox");
    write_lock(fox / "lock", "127.0.0.1:+" + std::to_string(browser.pid));

    // A browser started without --profile-directory has the profiles open whose files it holds; what
    // Local State says of the last session is not believed (the browser rewrites it only later).
    std::string const session
        = R"({"profile": {"last_active_profiles": ["Profile 2"], "last_used": "Default"}})";
    root.write("ud/Local State", session);
    for (auto const* name : { "Default", "Profile 1", "Profile 2" })
        root.mkdir(std::string("ud/") + name);
    root.write("ud/Profile 1/History", "");
    root.write("ud/Last Version", "");
    std::optional<test::ProcessWithArguments> plain;
    {
        OpenFile const history(root / "ud/Profile 1/History");
        OpenFile const top(root / "ud/Last Version");
        plain.emplace(std::vector<std::string> {});
    }
    write_lock(root / "ud/SingletonLock", platform::host_name() + "-" + std::to_string(plain->pid));

    // A browser started on one profile has it open from the start, and those handed over to it later
    // once it holds their files; the last session's list again counts for nothing.
    root.write("ud2/Local State", session);
    for (auto const* name : { "Default", "Profile 1", "Profile 2", "Profile 3" })
        root.mkdir(std::string("ud2/") + name);
    root.write("ud2/Profile 3/Cookies", "");
    std::optional<test::ProcessWithArguments> named;
    {
        OpenFile const cookies(root / "ud2/Profile 3/Cookies");
        named.emplace(std::vector<std::string> { "--profile-directory=Profile 1" });
    }
    write_lock(root / "ud2/SingletonLock", platform::host_name() + "-" + std::to_string(named->pid));

    // A stale lock of a browser that ended marks nothing.
    root.write("stale/Local State", "{}");
    root.mkdir("stale/Default");
    write_lock(root / "stale/SingletonLock", platform::host_name() + "-" + std::to_string(ended_pid()));

    RunningProfiles const running(std::vector<ProcessInfo> {});
    struct Case {
        std::string path;
        bool running;
    };
    Case const cases[] = {
        { managed.string(), true },
        { fox.string() + "/", true },
        { (root / "ud/Profile 1").string(), true },
        { (root / "ud/Profile 2").string(), false },
        { (root / "ud/Default").string(), false },
        { (root / "ud/Last Version").string(), false },
        { (root / "ud2/Profile 1").string(), true },
        { (root / "ud2/Profile 3").string(), true },
        { (root / "ud2/Profile 2").string(), false },
        { (root / "ud2/Default").string(), false },
        { (root / "stale/Default").string(), false },
        { (root / "elsewhere").string(), false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(running.contains(c.path), c.running);
    }
}

TEST(RunningProfiles, AProfileNamedOnlyByNameRunsWhenTheProcessHoldsItsFoldersLock)
{
    test::TempDir root;
    // The test's processes run as "sh": that is the browser's executable here.
    auto const data = root.mkdir("data");
    for (auto const* name : { "Profile 1", "Profile 2" })
        root.mkdir(std::string("data/") + name);
    auto const work = root.mkdir("w.Work");
    RunningContext const context { { { { "sh" }, data } }, { { "Work", work } }, { "sh" } };
    test::ProcessWithArguments holder({ "--profile-directory=Profile 1" });
    test::ProcessWithArguments elsewhere({ "--profile-directory=Profile 2" });
    test::ProcessWithArguments fox({ "-P", "Work" });
    write_lock(data / "SingletonLock", platform::host_name() + "-" + std::to_string(holder.pid));
    auto const processes = platform::list_processes();
    // The data folder holds no Local State: only the command lines, checked against the lock, tell.
    EXPECT_TRUE(RunningProfiles(processes, context).contains((data / "Profile 1").string()));
    EXPECT_FALSE(RunningProfiles(processes, context).contains((data / "Profile 2").string()));
    EXPECT_FALSE(RunningProfiles(processes, context).contains(work.string()));
    write_lock(work / "lock", "127.0.0.1:+" + std::to_string(fox.pid));
    EXPECT_TRUE(RunningProfiles(processes, context).contains(work.string()));
}

TEST(RunningProfiles, ABrowserThisUserCannotLookIntoCountsForWhatItWasToldOrOpensByDefault)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a browser of another user: run as root";
    test::TempDir root;
    // Root's processes hide their open files from an ordinary user.
    test::ProcessWithArguments plain({});
    test::ProcessWithArguments named({ "--profile-directory=Profile 1" });
    for (auto const* folder : { "ud", "ud2" }) {
        root.write(std::string(folder) + "/Local State", R"({"profile": {"last_used": "Profile 2"}})");
        for (auto const* name : { "Default", "Profile 1", "Profile 2" })
            root.mkdir(std::string(folder) + "/" + name);
    }
    write_lock(root / "ud/SingletonLock", platform::host_name() + "-" + std::to_string(plain.pid));
    write_lock(root / "ud2/SingletonLock", platform::host_name() + "-" + std::to_string(named.pid));
    test::give_to_unprivileged(root.path().string());
    auto const seen = test::run_unprivileged([&] {
        RunningProfiles const running(platform::list_processes());
        std::string out;
        for (auto const* profile : { "ud/Default", "ud/Profile 1", "ud/Profile 2", "ud2/Default",
                 "ud2/Profile 1", "ud2/Profile 2" }) {
            if (running.contains((root / profile).string()))
                out += std::string(profile) + ";";
        }
        return out;
    });
    EXPECT_EQ(seen, "ud/Profile 2;ud2/Profile 1;");
}

} // namespace
} // namespace pellora

namespace pellora {
namespace {

TEST(RunningProfiles, ASnapsRevisionAndItsCurrentLinkAreOneFolder)
{
    test::TempDir home;
    auto const data = std::string("snap/brave/%/.config/BraveSoftware/Brave-Browser");
    auto in = [&](std::string const& revision) {
        auto path = data;
        path.replace(path.find('%'), 1, revision);
        return home / path;
    };
    home.mkdir((in("41") / "Default").lexically_relative(home.path()).string());
    home.mkdir((in("40") / "Default").lexically_relative(home.path()).string());
    home.symlink("41", "snap/brave/current");
    // The browser inside the Snap names the revision it runs from; the list names the folder by "current".
    RunningProfiles const by_revision(
        { ProcessInfo { 7, "brave", { "brave", "--user-data-dir=" + in("41").string() } } });
    EXPECT_TRUE(by_revision.contains(in("current").string()));
    EXPECT_TRUE(by_revision.contains((in("current") / "").string()));
    EXPECT_FALSE(by_revision.contains(in("40").string())) << "another revision is another folder";
    RunningProfiles const by_current(
        { ProcessInfo { 7, "brave", { "brave", "--user-data-dir=" + in("current").string() } } });
    EXPECT_TRUE(by_current.contains(in("41").string()));
    EXPECT_TRUE(by_current.contains(in("current").string()));
}

// The number of a child of `pid`, once it has one.
std::optional<std::uint32_t> child_of(int pid)
{
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        auto const children
            = test::read_file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
        if (!children.empty())
            return static_cast<std::uint32_t>(std::stoul(children));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

TEST(ProfileLocks, ALockWrittenInASandboxNamesItsProcessByTheSandboxsOwnNumber)
{
    // A sandbox of the test's own: a user and pid namespace whose first process (number 1 inside) starts
    // a second (number 2 inside), as Flatpak's bwrap starts the app.
    auto const sandbox = test::start_program({ "/usr/bin/unshare", "--user", "--map-root-user", "--pid",
        "--fork", "--kill-child", "/bin/sh", "-c", "sleep 1000 & wait" });
    struct End {
        int pid;
        // unshare ignores SIGTERM while it waits for its child; --kill-child ends the sandbox with it.
        ~End()
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } const ending { sandbox };
    auto const init = child_of(sandbox);
    auto const app = init ? child_of(static_cast<int>(*init)) : std::nullopt;
    if (!app
        || platform::pid_namespace_of(*app)
            == platform::pid_namespace_of(static_cast<std::uint32_t>(getpid())))
        GTEST_SKIP() << "no pid namespace can be made here";

    test::TempDir root;
    auto const own = root.mkdir("home/.var/app/org.chromium.Chromium");
    auto const data = root.mkdir("home/.var/app/org.chromium.Chromium/config/chromium");
    auto const library = root.mkdir("home/.local/share/pellora/profiles/abc");
    for (auto const& folder : { data, library }) {
        write_lock(folder / "SingletonLock", platform::host_name() + "-2");
        write_lock(folder / "lock", "127.0.0.1:+2");
    }
    auto const empty = root.mkdir("run-empty");
    // Without the sandbox's record its number is this system's: whatever has number 2 here is not the app.
    EXPECT_NE(chrome_lock_holder(data, empty), app);
    EXPECT_NE(firefox_lock_holder(data, empty), app);

    // Flatpak's record of the running instance: the app, its folder, and its namespaces (or only its first
    // process, with older bwrap).
    auto const info
        = "[Application]\nname=org.chromium.Chromium\n\n[Instance]\ninstance-path=" + own.string() + "\n";
    for (auto const& bwrap : { "{\n  \"child-pid\": " + std::to_string(*init) + "\n}\n",
             "{\"child-pid\": 1, \"pid-namespace\": " + std::to_string(*platform::pid_namespace_of(*app))
                 + "}" }) {
        SCOPED_TRACE(bwrap);
        test::TempDir run;
        run.write(".flatpak/1234/info", info);
        run.write(".flatpak/1234/bwrapinfo.json", bwrap);
        // Its own folder, and a folder outside it that it was given access to.
        for (auto const& folder : { data, library }) {
            SCOPED_TRACE(folder.string());
            EXPECT_EQ(chrome_lock_holder(folder, run.path()), app);
            EXPECT_EQ(firefox_lock_holder(folder, run.path()), app);
        }
    }
}

} // namespace
} // namespace pellora
