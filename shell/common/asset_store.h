// shell/common/asset_store.h: the user interface's files, compressed into one blob, found by request path.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "core/result.h"

namespace pellora {

// One file of the blob; the packer writes the table sorted by path.
struct EmbeddedFile {
    std::string_view path; // relative, with "/" separators: "index.html", "media/inter.woff2"
    std::string_view mime;
    std::size_t offset;
    std::size_t compressed_size;
    std::size_t size;
};

struct EmbeddedBundle {
    std::span<EmbeddedFile const> files;
    std::span<unsigned char const> blob;
};

// The files built into this program (generated at build time).
[[nodiscard]] EmbeddedBundle embedded_ui();

class AssetStore {
public:
    explicit AssetStore(EmbeddedBundle bundle);

    // The file that answers a request path (percent-encoded, with or without a leading "/"): the file of
    // that exact path ("" and "/" mean "index.html"), else the path + ".html", else the path +
    // "/index.html", else "index.html" itself so every route of the single-page interface loads it.
    // None only when the bundle has no index.html.
    [[nodiscard]] EmbeddedFile const* resolve(std::string_view request_path) const;

    // The file's original bytes.
    [[nodiscard]] Result<std::string> contents(EmbeddedFile const& file) const;

private:
    [[nodiscard]] EmbeddedFile const* find(std::string_view path) const;
    EmbeddedBundle m_bundle;
};

} // namespace pellora
