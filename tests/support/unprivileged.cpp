#include "tests/support/unprivileged.h"

#include <filesystem>
#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "tests/support/run_in_child.h"

namespace pellora::test {

bool drop_to_unprivileged()
{
    return geteuid() != 0
        || (setgroups(0, nullptr) == 0 && setgid(kUnprivilegedUid) == 0 && setuid(kUnprivilegedUid) == 0);
}

std::string run_unprivileged(std::function<std::string()> const& body)
{
    return run_in_child(
        [] {
            if (geteuid() != 0)
                return true;
            if (!drop_to_unprivileged())
                return false;
            // A process that changed its user is not dumpable, which makes its /proc entries root's; an
            // ordinary user's own processes are, and the user may look at them.
            (void)prctl(PR_SET_DUMPABLE, 1);
            return true;
        },
        body);
}

void give_to_unprivileged(std::string const& path)
{
    if (geteuid() != 0)
        return;
    std::error_code ec;
    // lchown changes a link itself, not the file it points to.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        (void)lchown(it->path().c_str(), kUnprivilegedUid, kUnprivilegedUid);
    (void)lchown(path.c_str(), kUnprivilegedUid, kUnprivilegedUid);
}

} // namespace pellora::test
