// The real browsers started through Pellora on a virtual display of the test's own: each profile's windows
// carry the window class its launcher names in StartupWMClass, so the dock groups them under it.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/desktop/profile_desktop_id.h"
#include "platform/process_table.h"
#include "platform/run_tool.h"
#include "tests/support/real_browsers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unprivileged.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Each test gets its own display and home folder. SetUp skips when a browser or tool is lacking,
// invoke() runs Pellora's commands as an unprivileged user, and window_classes() reads back what
// appeared on the display.
class RealBrowserWindowClass : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (auto missing = test::missing_real_browsers(); !missing.empty())
            GTEST_SKIP() << missing;
        if (!fs::exists("/usr/bin/xprop"))
            GTEST_SKIP() << "xprop is not installed (./test installs it)";
        m_xvfb = std::make_unique<test::VirtualDisplay>(m_root.path() / "xvfb.log");
        // An empty name is how the display tells that it did not start. GTEST_SKIP returns from
        // SetUp, and the test body is then not run.
        if (m_xvfb->name().empty())
            GTEST_SKIP() << "the virtual display did not start";
        m_home = m_root.mkdir("home");
        // The commands run as another user, who must be able to write below this folder. It comes
        // after the home folder is made so that this one is handed over too.
        test::give_to_unprivileged(m_root.path().string());
    }

    // The browsers Pellora started run on their own; those still running (their command lines name the
    // test's folder) are ended by their pids.
    void TearDown() override
    {
        // gtest calls TearDown even after a skip in SetUp, so this uses m_root alone and not
        // m_xvfb, which may still be null.
        auto const mark = m_root.path().string();
        for (auto const& process : platform::list_processes()) {
            bool const ours = std::any_of(process.args.begin(), process.args.end(),
                [&](std::string const& arg) { return arg.find(mark) != std::string::npos; });
            // The test's own process is left out in case its arguments name the folder as well.
            if (ours && process.pid != static_cast<std::uint32_t>(getpid()))
                test::terminate_and_wait(static_cast<pid_t>(process.pid), false);
        }
    }

    std::vector<std::string> env() const
    {
        return { "HOME=" + m_home.string(), "DISPLAY=" + m_xvfb->name(), "PATH=/usr/bin:/bin",
            "LANG=C.UTF-8" };
    }

    nlohmann::json invoke(std::string const& command, nlohmann::json const& arguments) const
    {
        auto const answer = test::invoke_as_user(command, arguments.dump(), env());
        EXPECT_EQ(answer.status, 0) << command << ": " << answer.out << answer.err;
        // With exceptions turned off, an answer that is not JSON gives a discarded value, for
        // which is_object() is false.
        return nlohmann::json::parse(answer.out, nullptr, false);
    }

    // The class of WM_CLASS (its second string) of every top-level window on the display, as xprop reads it.
    std::set<std::string> window_classes() const
    {
        platform::EnvironmentChanges const display = { { "DISPLAY", m_xvfb->name() } };
        std::set<std::string> classes;
        auto tree = platform::run_tool("/usr/bin/xwininfo", { "-root", "-children" }, display);
        // A failed listing gives an empty set, which a caller that polls simply meets with another
        // try.
        if (!tree || tree->status != 0)
            return classes;
        std::istringstream lines(tree->out);
        for (std::string line; std::getline(lines, line);) {
            // The lines for the root window and its parent hold a hex id too, so they are left out
            // by their wording. From a line such as 0x600003 "Title": the id runs up to the next
            // space.
            auto const start = line.find("0x");
            if (start == std::string::npos || line.find("root window") != std::string::npos
                || line.find("Parent window") != std::string::npos)
                continue;
            auto const id = line.substr(start, line.find(' ', start) - start);
            auto prop = platform::run_tool("/usr/bin/xprop", { "-id", id, "WM_CLASS" }, display);
            // A window can close between the listing and this call, so a failure here skips that
            // window alone.
            if (!prop || prop->status != 0)
                continue;
            // WM_CLASS(STRING) = "instance", "class"
            auto const comma = prop->out.rfind("\", \"");
            // A window without the property gives no pair of strings, and so nothing to add.
            if (comma == std::string::npos)
                continue;
            // The separator is four characters long: quote, comma, space, quote. The class thus
            // starts at comma + 4 and runs up to the last quote; for "a", "Work" that gives Work.
            auto const end = prop->out.rfind('"');
            classes.insert(prop->out.substr(comma + 4, end - comma - 4));
        }
        return classes;
    }

    // Declared before m_xvfb and so destroyed after it, since the display's log lies in this
    // folder.
    test::TempDir m_root;
    std::unique_ptr<test::VirtualDisplay> m_xvfb;
    fs::path m_home;
};

TEST_F(RealBrowserWindowClass, EachProfilesWindowsCarryTheClassOfItsOwnLauncher)
{
    auto const work = invoke("create_profile", { { "browser", "chromium" }, { "name", "Work" } });
    auto const fox = invoke("create_profile", { { "browser", "firefox" }, { "name", "Fox" } });
    ASSERT_TRUE(work.is_object() && fox.is_object());
    // A browser's own profile, outside the library.
    auto const own = m_home / ".config/chromium";
    fs::create_directories(own / "Default");
    // SetUp handed the home over before these folders existed. They were made by the test's own
    // user, so ownership is given again.
    test::give_to_unprivileged(m_home.string());

    std::set<std::string> const expected = { profile_window_class(work["id"].get<std::string>()),
        profile_window_class(fox["id"].get<std::string>()), profile_window_class_of(own / "Default", {}) };
    // Were two of the classes equal, the set would shrink and the wait below could succeed with a
    // profile's window missing.
    ASSERT_EQ(expected.size(), 3u);
    invoke("launch_profile", { { "profileId", work["id"] } });
    invoke("launch_profile", { { "profileId", fox["id"] } });
    invoke("launch_source_profile", { { "path", (own / "Default").string() }, { "browser", "chromium" } });

    std::set<std::string> seen;
    EXPECT_TRUE(test::wait_until([&] {
        seen = window_classes();
        // std::includes needs both ranges sorted, which std::set provides. Further windows on the
        // display do no harm.
        return std::includes(seen.begin(), seen.end(), expected.begin(), expected.end());
    })) <<
        [&] {
            std::string text = "windows seen:";
            for (auto const& name : seen)
                text += " " + name;
            return text;
        }();
    // No window of theirs carries the browser's own class.
    EXPECT_FALSE(seen.contains("Chromium") || seen.contains("chromium"));
    EXPECT_FALSE(seen.contains("Firefox-esr") || seen.contains("firefox-esr"));
}

} // namespace
} // namespace pellora
