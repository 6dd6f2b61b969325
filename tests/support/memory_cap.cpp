#include "tests/support/memory_cap.h"

#include <cerrno>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/cloexec.h"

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
    auto pipe = platform::open_pipe();
    if (!pipe)
        return "child failed";
    pid_t const pid = fork();
    if (pid == 0) {
        if (kCapMeansSomething) {
            auto const now = address_space_bytes();
            rlimit const cap { now + extra_bytes, now + extra_bytes };
            if (now == 0 || setrlimit(RLIMIT_AS, &cap) != 0)
                _exit(3);
        }
        auto answer = body();
        auto written = write(pipe->write.get(), answer.data(), answer.size());
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 4);
    }
    pipe->write.close();
    std::string answer;
    char buffer[1024];
    for (;;) {
        auto n = read(pipe->read.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    pipe->read.close();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return answer;
}

} // namespace pellora::test
