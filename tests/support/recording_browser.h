// tests/support/recording_browser.h: a browser for tests that records how each start of it was called.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace pellora::test {

// A script that writes its arguments into a record of its own per start. Every program this process
// starts inherits the write end of a pipe whose read end the recorder keeps, and a start of the browser
// holds it until its record is written; so once the pipe has reached its end, every start made so far
// has been recorded, and "nothing started" is known at once rather than after a wait.
class RecordingBrowser {
public:
    // Writes the script into `folder` (created when missing), which the records share.
    explicit RecordingBrowser(std::filesystem::path const& folder);

    RecordingBrowser(RecordingBrowser const&) = delete;
    RecordingBrowser& operator=(RecordingBrowser const&) = delete;

    // The executable to put into a browser table.
    [[nodiscard]] std::filesystem::path const& program() const { return m_program; }

    // The arguments of every start since the last call (or since the recorder was made), in no
    // particular order. Waits until every program started meanwhile has ended (a test failure when one
    // still runs after a minute), then takes the records away.
    [[nodiscard]] std::vector<std::vector<std::string>> starts();

private:
    void open_pipe();

    std::filesystem::path m_records;
    std::filesystem::path m_program;
    platform::UniqueFd m_read;
    platform::UniqueFd m_write;
};

} // namespace pellora::test
