#include "core/files/line_filter.h"

#include <string>

#include "core/files/whole_file.h"
#include "core/text.h"
#include "platform/io.h"

namespace pellora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPiece = 64 * 1024;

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
    auto opened = open_regular_file(file, Links::Refuse);
    if (!opened)
        return fail(opened.error());
    bool found = false;
    auto read = for_each_line(opened->fd.get(), [&](std::string_view line, bool) -> Result<bool> {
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
    auto opened = open_regular_file(file, Links::Refuse);
    if (!opened)
        return fail(opened.error());
    auto written = write_file_atomically(file, [&](FileSink& sink) -> Result<void> {
        // Kept lines are gathered into pieces of about the size they are read in.
        std::string out;
        auto const copied
            = for_each_line(opened->fd.get(), [&](std::string_view line, bool fed) -> Result<bool> {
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
