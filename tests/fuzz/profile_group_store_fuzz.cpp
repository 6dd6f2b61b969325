// The reader of a Firefox-family profile-group store, fed any bytes as the database file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "core/discovery/profile_group_store.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // One folder for the run; the store is written anew for every input.
    static std::string const folder = [] {
        std::string pattern = "/tmp/pellora-store-fuzz-XXXXXX";
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    if (folder.empty())
        return 0;
    auto const store = folder + "/store.sqlite";
    for (auto const* suffix : { "", "-wal", "-shm", "-journal" })
        ::unlink((store + suffix).c_str());
    int const fd = ::open(store.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    bool const written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (written)
        (void)pellora::read_profile_group_store(store);
    return 0;
}
