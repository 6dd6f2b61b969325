// platform/spawn.h: starting a program that runs on by itself, such as a browser.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/expected.h"

namespace pellora::platform {

// What a started program's standard input, output and error are: this process's own, or /dev/null (so
// that a caller reading this process's output is not held open until the program ends).
enum class Streams { Inherit, Null };

// How a started program is let go. Through a go-between (the default): it is never this process's child.
// CallerEnds, for a process that ends right after the start (a click's command): it is started directly,
// without the go-between's fork, and becomes the system reaper's when this process ends.
enum class Detach { GoBetween, CallerEnds };

// Starts `program` (argument zero is the program's path, then `args`, each one argument: no shell, no
// quoting) as a process of its own session with the given standard streams that inherits this process's
// current folder and environment, with default signal handling. The caller does not wait for it and never has
// to: it is not this process's child, so it leaves no zombie and outlives this process. Answers once the
// program runs; fails with the system's error when it could not be started (for example EACCES for a file
// that cannot be executed).
[[nodiscard]] Expected<void> spawn_detached(std::filesystem::path const& program,
    std::vector<std::string> const& args, Streams streams = Streams::Inherit,
    Detach detach = Detach::GoBetween);

} // namespace pellora::platform
