/*
 * Answers requests for the application's own scheme from the embedded files. Each request passes
 * an address check, a path lookup and a read of the contents, and the first step to fail ends it
 * with an error. HTML is then stamped with a fresh nonce that its policy repeats, while other
 * files get the plain policy. The body and headers go out together as one response.
 */
#include "shell/linux/scheme_handler.h"

#include <string>

#include <libsoup/soup.h>

#include "core/log.h"
#include "shell/common/content_policy.h"
#include "shell/common/injected_script.h"
#include "shell/common/navigation_rules.h"
#include "shell/common/page_nonce.h"
#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

namespace {

// Every refusal carries the same not-found code, whatever the cause; only the text tells them
// apart.
void finish_with_error(WebKitURISchemeRequest* request, std::string const& text)
{
    OwnedError error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, text.c_str()));
    webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve(WebKitURISchemeRequest* request, gpointer data)
{
    auto const& pages = *static_cast<ServedPages const*>(data);
    auto const& store = pages.assets;
    std::string_view const uri = webkit_uri_scheme_request_get_uri(request);
    if (!is_app_address(uri, false))
        return finish_with_error(request, "Unknown address: " + std::string(uri));

    auto const* file = store.resolve(webkit_uri_scheme_request_get_path(request));
    if (!file)
        return finish_with_error(request, "The interface is missing from this build");
    auto contents = store.contents(*file);
    if (!contents)
        return finish_with_error(request, contents.error());

    std::string policy;
    if (file->mime.starts_with("text/html")) {
        // Each page load gets its own nonce for its inline blocks.
        auto const nonce = make_nonce();
        *contents = add_nonce_to_page(*contents, nonce);
        // The policy must carry the very nonce just written into the page, or the page's inline
        // blocks are blocked. The injected script has no nonce from here, so it is admitted by its
        // hash.
        policy = page_policy_text(pages.policy, nonce,
            { "sha256-" + std::string(kInjectedScriptHash.data(), kInjectedScriptHash.size()) });
    } else {
        policy = policy_text(pages.policy);
    }

    // GBytes points into this string's buffer without copying, so the string lives on the heap and
    // is deleted by the free function when the last reference goes. The stream holds its own
    // reference, which lets the local owners end with this function while WebKit still reads. The
    // nonce is already in, so the size below is final.
    auto* text = new std::string(std::move(*contents));
    OwnedBytes bytes(g_bytes_new_with_free_func(
        text->data(), text->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, text));
    Owned<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    Owned<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    std::string const mime(file->mime);
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), mime.c_str());
    // With headers present WebKit takes the type from them, not from set_content_type.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mime.c_str());
    soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers); // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
    log::get("shell")->trace("[SCHEME] served {}", uri);
}

} // namespace

void register_app_scheme(WebKitWebContext* context, ServedPages const& pages)
{
    std::string const scheme(kAppScheme);
    // The const_cast only satisfies the C signature: `serve` casts back to const. The null destroy
    // function leaves ownership of the pages with the caller.
    webkit_web_context_register_uri_scheme(
        context, scheme.c_str(), serve, const_cast<ServedPages*>(&pages), nullptr);
    auto* security = webkit_web_context_get_security_manager(context);
    // Marks the scheme as a secure origin and allows CORS requests to it, neither of which a
    // custom scheme gets by default.
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

} // namespace pellora::gtk
