#include "core/files/line_filter.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/whole_file.h"
#include "core/text.h"
#include "platform/io.h"
#include "platform/unique_fd.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPiece = 64 * 1024;

Result<platform::UniqueFd> open_regular(fs::path const& file)
{
    // Looked at before it is opened: opening a FIFO or a device can wait or act on its own.
    struct stat before { };
    if (::lstat(file.c_str(), &before) != 0)
        return fail(errno_text(errno));
    if (!S_ISREG(before.st_mode))
        return fail("not a regular file");
    platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    if (!fd.valid())
        return fail(errno_text(errno));
    struct stat opened { };
    if (::fstat(fd.get(), &opened) != 0)
        return fail(errno_text(errno));
    if (!S_ISREG(opened.st_mode))
        return fail("not a regular file");
    return fd;
}

// Hands each line of the file to `each` with its line feed, if it has one; stops early when `each`
// answers false.
Result<void> for_each_line(int fd, std::function<Result<bool>(std::string_view line, bool fed)> const& each)
{
    std::string pending;
    std::string piece(kPiece, '\0');
    for (;;) {
        auto const n = platform::read_some(fd, piece.data(), piece.size());
        if (!n)
            return fail(error_text(n.error()));
        if (*n == 0)
            break;
        std::string_view data(piece.data(), *n);
        while (!data.empty()) {
            auto const end = data.find('\n');
            if (end == std::string_view::npos) {
                pending.append(data);
                break;
            }
            std::string_view line = data.substr(0, end);
            if (!pending.empty()) {
                pending.append(line);
                line = pending;
            }
            auto more = each(line, true);
            if (!more)
                return fail(more.error());
            if (!*more)
                return {};
            pending.clear();
            data.remove_prefix(end + 1);
        }
    }
    if (!pending.empty()) {
        if (auto last = each(pending, false); !last)
            return fail(last.error());
    }
    return {};
}

} // namespace

Result<bool> file_has_line(fs::path const& file, LineTest const& test)
{
    auto fd = open_regular(file);
    if (!fd)
        return fail(fd.error());
    bool found = false;
    auto read = for_each_line(fd->get(), [&](std::string_view line, bool) -> Result<bool> {
        found = test(line);
        return !found;
    });
    if (!read)
        return fail(read.error());
    return found;
}

Result<bool> remove_lines(fs::path const& file, LineTest const& test)
{
    auto found = file_has_line(file, test);
    if (!found || !*found)
        return found;
    auto fd = open_regular(file);
    if (!fd)
        return fail(fd.error());
    auto written = write_file_atomically(file, [&](FileSink& sink) -> Result<void> {
        // Kept lines are gathered into pieces of about the size they are read in.
        std::string out;
        auto const copied = for_each_line(fd->get(), [&](std::string_view line, bool fed) -> Result<bool> {
            if (test(line))
                return true;
            out.append(line);
            if (fed)
                out += '\n';
            if (out.size() >= kPiece) {
                if (auto kept = sink.write(out); !kept)
                    return fail(kept.error());
                out.clear();
            }
            return true;
        });
        if (!copied)
            return copied;
        return sink.write(out);
    });
    if (!written)
        return fail(written.error());
    return true;
}

} // namespace pellora
