/*
 * Checks how a request path is matched to a packed file and how that file is unpacked. Most tests
 * build a small Bundle in memory, open an AssetStore on it, and pass what resolve finds on to
 * contents. The last test does the same with the bundle built into the program.
 */
#include "shell/common/asset_store.h"

#include <gtest/gtest.h>
#include <zstd.h>

namespace pellora {
namespace {

// A small bundle built the way the packer builds one.
struct Bundle {
    // The damage test changes files[3] and expects index.html there, so the order of this list
    // matters.
    std::vector<std::pair<std::string, std::string>> sources = {
        { "assets/logo.svg", "<svg/>" },
        { "docs.html", "docs page" },
        { "guide/index.html", "guide page" },
        { "index.html", "<html>app</html>" },
        { "main-ABC.js", "console.log(1)" },
        { "media/my font.woff2", "font" },
    };
    std::vector<EmbeddedFile> files;
    std::vector<unsigned char> blob;

    Bundle()
    {
        for (auto const& [path, data] : sources) {
            std::vector<unsigned char> packed(ZSTD_compressBound(data.size()));
            auto size = ZSTD_compress(packed.data(), packed.size(), data.data(), data.size(), 3);
            // The offset is the blob's size before the packed bytes are appended, so this line has
            // to come before the insert. The buffer is sized for the worst case, and only its
            // first size bytes are kept.
            files.push_back({ path, "x/y", blob.size(), size, data.size() });
            blob.insert(blob.end(), packed.begin(), packed.begin() + static_cast<long>(size));
        }
    }
    AssetStore store() const { return AssetStore({ files, blob }); }
};

TEST(AssetStore, ResolvesWithTheFourStepFallback)
{
    Bundle bundle;
    auto store = bundle.store();
    struct Case {
        char const* request;
        char const* served;
    };
    // A request matches a file by its exact path, with .html added, or as a folder with an
    // index.html; otherwise the root index.html is served. So /docs gives docs.html and /guide
    // gives guide/index.html. %20 is decoded to a blank, and the malformed %zz ends at the root
    // page.
    Case const cases[] = {
        { "", "index.html" },
        { "/", "index.html" },
        { "/main-ABC.js", "main-ABC.js" },
        { "assets/logo.svg", "assets/logo.svg" },
        { "/docs", "docs.html" },
        { "/guide", "guide/index.html" },
        { "/guide/", "guide/index.html" },
        { "/media/my%20font.woff2", "media/my font.woff2" },
        { "/tools/port", "index.html" },
        { "/assets/missing.png", "index.html" },
        { "/%zz", "index.html" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.request);
        auto const* file = store.resolve(c.request);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->path, c.served);
    }
}

TEST(AssetStore, UnpacksTheOriginalBytes)
{
    Bundle bundle;
    auto store = bundle.store();
    EXPECT_EQ(store.contents(*store.resolve("/")).value(), "<html>app</html>");
    EXPECT_EQ(store.contents(*store.resolve("/guide")).value(), "guide page");
}

TEST(AssetStore, ADamagedEntryIsAnErrorNotAPage)
{
    Bundle bundle;
    // An offset equal to the blob's size leaves no bytes to read for index.html, the file that "/"
    // resolves to.
    bundle.files[3].offset = bundle.blob.size();
    auto store = bundle.store();
    auto result = store.contents(*store.resolve("/"));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "Embedded file out of range: index.html");
}

TEST(AssetStore, TheBuiltInBundleHasAnIndexPage)
{
    AssetStore store(embedded_ui());
    auto const* index = store.resolve("/nowhere");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->path, "index.html");
    EXPECT_EQ(index->mime, "text/html; charset=utf-8");
    EXPECT_NE(store.contents(*index).value().find("<html"), std::string::npos);
}

} // namespace
} // namespace pellora
