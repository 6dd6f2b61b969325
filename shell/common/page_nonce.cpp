/*
 * Copies the page byte by byte and inserts a nonce attribute right after the name of each matching
 * opening tag. It is a text scan, not an HTML parser, so a matching tag inside a comment or a
 * script's text is marked too.
 */
#include "shell/common/page_nonce.h"

#include <cctype>

namespace pellora {

namespace {

// True when an opening tag of the given name starts at `at` ("<script>" or "<script ...", any case).
bool opens_tag(std::string_view html, std::size_t at, std::string_view name)
{
    if (at + 1 + name.size() >= html.size() || html[at] != '<')
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(html[at + 1 + i])) != name[i])
            return false;
    }
    char const next = html[at + 1 + name.size()];
    // The name must end here: "<scripts>" or "<app-root-x>" is another element.
    return next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next));
}

} // namespace

std::string add_nonce_to_page(std::string_view html, std::string_view nonce)
{
    std::string out;
    out.reserve(html.size() + 128);
    for (std::size_t i = 0; i < html.size(); ++i) {
        out += html[i];
        for (std::string_view name : { "script", "style", "app-root" }) {
            if (!opens_tag(html, i, name))
                continue;
            // Copies the name from the page, which keeps its letter case.
            out.append(html.substr(i + 1, name.size()));
            out += name == "app-root" ? " ngCspNonce=\"" : " nonce=\"";
            out.append(nonce);
            out += '"';
            // Moves to the name's last letter; the loop's own step then continues with what
            // follows it, such as ">" or the existing attributes.
            i += name.size();
            break;
        }
    }
    return out;
}

} // namespace pellora
