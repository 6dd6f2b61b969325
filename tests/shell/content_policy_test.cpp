/*
 * Checks the content security policy of the app's pages: its fixed text, the parts added for a
 * statistics service or for one page, and the nonces and SHA-256 hashes that let inline code run.
 */
#include "shell/common/content_policy.h"

#include <gtest/gtest.h>

#include "shell/common/injected_script.h"
#include "shell/common/sha256.h"

namespace pellora {
namespace {

TEST(ContentPolicy, IsWrittenInOneLineInItsFixedOrder)
{
    EXPECT_EQ(policy_text(base_content_policy("")),
        "default-src 'self'; style-src 'self' 'unsafe-inline'; script-src 'self' 'wasm-unsafe-eval'; "
        "img-src 'self' data: blob:; font-src 'self' data:; connect-src 'self'");
    // Without a statistics service the app's policy adds nothing to the base one.
    EXPECT_EQ(policy_text(app_content_policy({})), policy_text(base_content_policy("")));
}

TEST(ContentPolicy, ConnectSrcAddsTheOriginOfTheStatisticsService)
{
    auto text = policy_text(app_content_policy({ "https://Stats.example.org:8443/parse", "pellora" }));
    // Only the origin is added: the host is put in lower case, the port 8443 is kept and /parse is
    // dropped.
    EXPECT_TRUE(text.ends_with("connect-src 'self' https://stats.example.org:8443")) << text;
}

TEST(ContentPolicy, APageGetsItsNonceAndTheInjectedScriptsHashes)
{
    // The nonce goes into both style-src and script-src, the hash into script-src alone.
    EXPECT_EQ(page_policy_text(base_content_policy(""), "abc", { "sha256-XYZ=" }),
        "default-src 'self'; style-src 'self' 'unsafe-inline' 'nonce-abc'; "
        "script-src 'self' 'wasm-unsafe-eval' 'nonce-abc' 'sha256-XYZ='; img-src 'self' data: blob:; "
        "font-src 'self' data:; connect-src 'self'");
}

TEST(ContentPolicy, NoncesAreFreshBase64)
{
    auto a = make_nonce(), b = make_nonce();
    EXPECT_NE(a, b);
    // 24 base64 characters hold 16 to 18 bytes.
    EXPECT_EQ(a.size(), 24u);
    EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
}

TEST(Sha256, MatchesKnownDigestsAtCompileTime)
{
    constexpr auto empty = base64(sha256(""));
    static_assert(empty[0] == '4'); // computed by the compiler
    EXPECT_EQ(std::string(empty.data(), empty.size()), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    auto abc = base64(sha256("abc"));
    EXPECT_EQ(std::string(abc.data(), abc.size()), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    // Two blocks of input.
    auto long_text = base64(sha256(std::string(100, 'a')));
    // 100 bytes, one padding byte and the 8-byte length make 109, more than one 64-byte block.
    EXPECT_EQ(
        std::string(long_text.data(), long_text.size()), "KBZZeIjkoNOja4K4MxarMmgOuPAPjNO5BNaBJG0oWg4=");
    // The stored hash must change with the script, or browsers would refuse to run it. A 32-byte
    // digest is 44 characters in base64.
    auto hash = base64(sha256(kInjectedScript));
    EXPECT_EQ(std::string(hash.data(), hash.size()), std::string(kInjectedScriptHash.data(), 44));
}

} // namespace
} // namespace pellora
