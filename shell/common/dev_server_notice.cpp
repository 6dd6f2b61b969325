/*
 * Builds a complete HTML page in memory from a fixed template and two texts that vary. Each text
 * goes through the escaping helper before it is joined in, so it shows as written and cannot open
 * a tag.
 */
#include "shell/common/dev_server_notice.h"

namespace pellora {

namespace {

// One pass over the bytes, so multi-byte UTF-8 sequences stay whole and an ampersand is replaced
// just once. An apostrophe is left as it is: use the result in element text or in double-quoted
// attributes.
std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string dev_server_notice_html(std::string_view address, std::string_view reason)
{
    // Light or dark as the desktop is, like the interface itself.
    return R"(<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Pellora</title>
<style>
:root { color-scheme: light dark; font: 14px/1.5 system-ui, sans-serif; }
body { margin: 0; height: 100vh; display: flex; align-items: center; justify-content: center; }
main { max-width: 34rem; padding: 2rem; }
h1 { font-size: 1.25rem; margin: 0 0 .75rem; }
code { font: 13px ui-monospace, monospace; padding: .15rem .35rem; border-radius: .25rem;
  background: color-mix(in srgb, currentColor 10%, transparent); }
.muted { opacity: .8; font-size: 13px; }
</style></head>
<body><main>
<h1>The development server is not running</h1>
<p>This window shows the interface from <code>)"
        + escaped(address) + R"(</code>, which does not answer.</p>
<p>Start it in a terminal with <code>cd ui &amp;&amp; npm start</code>. The window tries again every second
and opens the interface as soon as the server answers.</p>
<p class="muted">)"
        + escaped(reason) + R"(</p>
</main></body></html>
)";
}

} // namespace pellora
