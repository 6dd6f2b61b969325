/*
 * Checks that the page shown when the development server can't be reached names the start command
 * and the address, turns HTML's special characters in the error into entities, and holds no
 * script.
 */
#include "shell/common/dev_server_notice.h"

#include <gtest/gtest.h>

namespace pellora {
namespace {

TEST(DevServerNotice, SaysHowToStartTheServerAndEscapesWhatItQuotes)
{
    auto const page = dev_server_notice_html("http://localhost:4230/", "Could not connect: <refused> & gone");
    EXPECT_NE(page.find("cd ui &amp;&amp; npm start"), std::string::npos);
    EXPECT_NE(page.find("<code>http://localhost:4230/</code>"), std::string::npos);
    EXPECT_NE(page.find("Could not connect: &lt;refused&gt; &amp; gone"), std::string::npos);
    EXPECT_EQ(page.find("<refused>"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

} // namespace
} // namespace pellora
