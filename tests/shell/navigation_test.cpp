/*
 * Checks which addresses the app's window may show, which it may download and which go to the
 * system, and how a nonce is written into a page. The flag passed to the address rules is true for
 * development, which also admits the local server on port 4230.
 */
#include "shell/common/navigation_rules.h"
#include "shell/common/page_nonce.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(NavigationRules, OnlyTheAppsOwnPagesAreShown)
{
    struct Case {
        char const* address;
        bool release, development;
    };
    // Scheme and host are compared without regard to case but in full: "apple" begins with "app",
    // and port 42300 begins with 4230, yet neither may pass.
    Case const cases[] = {
        { "pellora://app/", true, true },
        { "pellora://app/settings?x=1", true, true },
        { "PELLORA://APP/", true, true },
        { "pellora://app", true, true },
        { "about:blank", true, true },
        { "pellora://apple/", false, false },
        { "pellora://other/", false, false },
        { "https://example.org/", false, false },
        { "http://localhost:4230/", false, true },
        { "http://localhost:4230/store", false, true },
        { "http://localhost:42300/", false, false },
        { "file:///etc/passwd", false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(is_app_address(c.address, false), c.release);
        EXPECT_EQ(is_app_address(c.address, true), c.development);
    }
}

TEST(NavigationRules, OnlyBlobsOfTheAppsOwnPagesAreDownloads)
{
    EXPECT_TRUE(is_app_blob_address("blob:pellora://app/8e1c4b5a-1d7f-4c1e-9f0e-2b1d3c4e5f60", false));
    EXPECT_TRUE(is_app_blob_address("BLOB:pellora://app/x", false));
    EXPECT_TRUE(is_app_blob_address("blob:http://localhost:4230/x", true));
    // about:blank may be shown, but a blob of it is no download. The localhost blob accepted above
    // is refused here because the flag is false.
    for (auto address : { "blob:http://localhost:4230/x", "blob:pellora://apple/x",
             "blob:https://example.org/x", "blob:about:blank", "pellora://app/x", "blob:", "" })
        EXPECT_FALSE(is_app_blob_address(address, false)) << address;
}

TEST(NavigationRules, WebMailAndTelephoneAddressesGoToTheSystem)
{
    for (auto address : { "https://corvana.app", "http://x", "mailto:a@b.c", "tel:+123", "HTTPS://X" })
        EXPECT_TRUE(is_external_address(address)) << address;
    for (auto address : { "file:///etc", "javascript:alert(1)", "pellora://app/", "ftp://x", "", "httpx://" })
        EXPECT_FALSE(is_external_address(address)) << address;
}

TEST(PageNonce, MarksInlineBlocksAndTheRootElement)
{
    // Tag names match in any case but only as a whole, so SCRIPT gets the nonce and scripts does
    // not.
    auto page = add_nonce_to_page(
        "<html><head><style>a{}</style><SCRIPT type=\"module\" src=\"main.js\"></SCRIPT><scripts></scripts>"
        "</head><body><app-root></app-root></body></html>",
        "N0NCE");
    // The nonce comes right after the tag name, before existing attributes. Angular reads
    // ngCspNonce from the root element for the styles it adds.
    EXPECT_EQ(page,
        "<html><head><style nonce=\"N0NCE\">a{}</style><SCRIPT nonce=\"N0NCE\" type=\"module\" "
        "src=\"main.js\">"
        "</SCRIPT><scripts></scripts></head><body><app-root ngCspNonce=\"N0NCE\"></app-root></body></html>");
}

} // namespace
} // namespace pellora
