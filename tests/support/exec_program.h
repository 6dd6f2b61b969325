// tests/support/exec_program.h: becoming another program in a forked child, for the tests and the
// benchmarks alike.
#pragma once

#include <string>
#include <unistd.h>
#include <vector>

namespace pellora::test {

// In a forked child: becomes the program `argv[0]` names (or `program`, for a process that shows another
// argument zero) with the arguments after it, in this process's environment; ends the child with status
// 127 when it cannot.
[[noreturn]] inline void exec_program(std::vector<std::string> const& argv, char const* program = nullptr)
{
    std::vector<char*> args;
    for (auto const& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(program ? program : args[0], args.data());
    _exit(127);
}

} // namespace pellora::test
