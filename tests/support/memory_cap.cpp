#include "tests/support/memory_cap.h"

#include <fstream>
#include <sys/resource.h>

#include "tests/support/run_in_child.h"

#if defined(__SANITIZE_ADDRESS__)
#define PELLORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLORA_ADDRESS_SANITIZER 1
#endif
#endif

namespace pellora::test {

namespace {

// AddressSanitizer reserves terabytes of address space for its shadow memory up front: under it a cap
// on the address space says nothing, and the body runs without one.
#ifdef PELLORA_ADDRESS_SANITIZER
constexpr bool kCapMeansSomething = false;
#else
constexpr bool kCapMeansSomething = true;
#endif

// The size of this process's address space now, from the "VmSize:" line of /proc/self/status.
std::size_t address_space_bytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmSize:") {
            std::size_t kib = 0;
            status >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

} // namespace

std::string run_with_memory_cap(std::size_t extra_bytes, std::function<std::string()> const& body)
{
    return run_in_child(
        [&] {
            if (!kCapMeansSomething)
                return true;
            auto const now = address_space_bytes();
            rlimit const cap { now + extra_bytes, now + extra_bytes };
            return now != 0 && setrlimit(RLIMIT_AS, &cap) == 0;
        },
        body);
}

} // namespace pellora::test
