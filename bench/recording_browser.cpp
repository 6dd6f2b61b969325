// The browser of the link benchmark: notes the monotonic time it was started at, then its arguments, one
// a line, in the file PELLORA_BENCH_STAMP names, and ends. It uses nothing but the C library, so its own
// start costs as little as a program's can.
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char const* stamp = std::getenv("PELLORA_BENCH_STAMP");
    if (!stamp)
        return 2;
    std::FILE* out = std::fopen(stamp, "w");
    if (!out)
        return 1;
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "%s\n", argv[i]);
    return std::fclose(out) == 0 ? 0 : 1;
}
