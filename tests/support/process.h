// tests/support/process.h: running a program to its end and collecting what it printed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace pellora::test {

struct ProcessResult {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
    bool timed_out = false; // killed because it ran past its time limit
};

// Runs the program with the arguments in this process's environment and waits for it; with a time limit,
// a program still running when the limit has passed is killed (for tests of what must never hang).
[[nodiscard]] ProcessResult run_program(std::vector<std::string> const& argv,
    std::chrono::milliseconds limit = std::chrono::milliseconds::zero());

// Starts the program with its output thrown away and returns its process id without waiting; the caller
// ends and reaps it.
[[nodiscard]] int start_program(std::vector<std::string> const& argv);

// `pellora invoke COMMAND [JSON]` through the real executable.
[[nodiscard]] ProcessResult invoke(std::string const& command, std::string const& json_arguments = {},
    std::chrono::milliseconds limit = std::chrono::milliseconds::zero());

// A process whose command line holds the given arguments (after "/bin/sh -c 'sleep 30; :' sh"), ended
// with its whole group at the end of the test. It is running, with that command line, once constructed.
struct ProcessWithArguments {
    explicit ProcessWithArguments(std::vector<std::string> const& args);
    ~ProcessWithArguments();
    ProcessWithArguments(ProcessWithArguments const&) = delete;
    ProcessWithArguments& operator=(ProcessWithArguments const&) = delete;

    int pid = -1;
};

} // namespace pellora::test
