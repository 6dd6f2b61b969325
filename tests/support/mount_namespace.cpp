/*
 * Runs a function in a child with fresh user and mount namespaces, in which it is mapped to root.
 */
#include "tests/support/mount_namespace.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "tests/support/unprivileged.h"

namespace pellora::test {

std::string in_mount_namespace(std::function<std::string()> const& body)
{
    return run_unprivileged([&]() -> std::string {
        // Read before unshare, since the new namespace has no mapping yet and would report the
        // overflow ids.
        auto const uid = ::geteuid();
        auto const gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("skip: no user and mount namespaces here: ") + std::strerror(errno);
        auto write = [](char const* file, std::string const& text) { std::ofstream(file) << text; };
        // The kernel lets an unprivileged process write gid_map only after setgroups is denied.
        write("/proc/self/setgroups", "deny");
        // One id is mapped: for user 1000 the line is 0 1000 1, so 0 inside is 1000 outside.
        write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        // Stops mount events from passing between this namespace and the one it came from.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("skip: mounts cannot be made private here: ") + std::strerror(errno);
        return body();
    });
}

} // namespace pellora::test
