/*
 * Turns a request path into an entry of the embedded file table, then unpacks that entry from the
 * shared blob. Lookup goes through percent decoding and a fixed series of exact searches;
 * unpacking is a separate step that reports failures as error texts.
 */
#include "shell/common/asset_store.h"

#include <algorithm>

#include <zstd.h>

namespace pellora {

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist and be hexadecimal; otherwise the percent sign is copied as it
        // stands, so "a%2" stays "a%2" while "a%20b" becomes "a b".
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace

AssetStore::AssetStore(EmbeddedBundle bundle)
    : m_bundle(bundle)
{
}

EmbeddedFile const* AssetStore::find(std::string_view path) const
{
    auto files = m_bundle.files;
    // The binary search relies on the table being sorted by path; in an unsorted one it could miss
    // files that are there.
    auto it = std::lower_bound(files.begin(), files.end(), path,
        [](EmbeddedFile const& file, std::string_view p) { return file.path < p; });
    return it != files.end() && it->path == path ? &*it : nullptr;
}

EmbeddedFile const* AssetStore::resolve(std::string_view request_path) const
{
    auto path = percent_decode(request_path);
    // Runs after decoding, so "%2Fa" loses its slash too. A path of slashes alone has no other
    // character to find, and erasing up to npos empties it.
    path.erase(0, path.find_first_not_of('/'));
    if (path.empty())
        path = "index.html";
    if (auto file = find(path))
        return file;
    if (auto file = find(path + ".html"))
        return file;
    // For "docs/" the first two lookups try "docs/" and "docs/.html"; without its trailing slash
    // the folder gives "docs/index.html".
    auto folder = path;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    if (auto file = find(folder + "/index.html"))
        return file;
    return find("index.html");
}

Result<std::string> AssetStore::contents(EmbeddedFile const& file) const
{
    if (file.offset + file.compressed_size > m_bundle.blob.size())
        return fail("Embedded file out of range: " + std::string(file.path));
    std::string out(file.size, '\0');
    auto size
        = ZSTD_decompress(out.data(), out.size(), m_bundle.blob.data() + file.offset, file.compressed_size);
    if (ZSTD_isError(size))
        return fail("Cannot unpack " + std::string(file.path) + ": " + ZSTD_getErrorName(size));
    // A frame that unpacks to less than the table's size is no zstd error, so it is caught here.
    if (size != file.size)
        return fail("Cannot unpack " + std::string(file.path) + ": wrong size");
    return out;
}

} // namespace pellora
