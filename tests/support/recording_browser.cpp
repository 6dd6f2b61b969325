#include "tests/support/recording_browser.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

#include "platform/cloexec.h"
#include "tests/support/temp_dir.h"

namespace pellora::test {

namespace fs = std::filesystem;

namespace {

// The folder as one word of a shell script: single-quoted, with each quote closed, escaped and reopened.
std::string shell_word(std::string const& text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

} // namespace

RecordingBrowser::RecordingBrowser(fs::path const& folder)
    : m_records(folder / "starts")
    , m_program(folder / "browser")
{
    fs::create_directories(m_records);
    std::ofstream(m_program, std::ios::binary | std::ios::trunc)
        << "#!/bin/sh\n"
        << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << shell_word(m_records.string()) << "/$$\n";
    chmod(m_program.c_str(), 0755);
    open_pipe();
}

void RecordingBrowser::open_pipe()
{
    auto ends = platform::open_pipe();
    if (!ends)
        throw std::runtime_error("pipe failed: " + ends.error().message());
    // Only this end is handed on to the programs started from now on.
    if (::fcntl(ends->write.get(), F_SETFD, 0) != 0)
        throw std::runtime_error("fcntl failed");
    m_read = std::move(ends->read);
    m_write = std::move(ends->write);
}

std::vector<std::vector<std::string>> RecordingBrowser::starts()
{
    m_write.close();
    // The pipe reaches its end when the last holder of its write end has closed it.
    pollfd watched { m_read.get(), POLLIN, 0 };
    char buffer[64];
    for (;;) {
        int const ready = ::poll(&watched, 1, 60'000);
        if (ready == 0) {
            ADD_FAILURE() << "a program started by the test still runs after a minute";
            break;
        }
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || ::read(m_read.get(), buffer, sizeof buffer) <= 0)
            break;
    }
    std::vector<std::vector<std::string>> starts;
    for (auto const& entry : fs::directory_iterator(m_records)) {
        std::istringstream lines(read_file(entry.path()));
        auto& arguments = starts.emplace_back();
        for (std::string line; std::getline(lines, line);)
            arguments.push_back(line);
        fs::remove(entry.path());
    }
    open_pipe();
    return starts;
}

} // namespace pellora::test
