/*
 * Keeps one page message answerable after its handler has returned, by holding references on the
 * reply and on the JavaScript context in which the result value is built.
 */
#include "shell/linux/pending_reply.h"

namespace pellora::gtk {

PendingReply::PendingReply(JSCValue* message, WebKitScriptMessageReply* reply)
    : m_context(retain(jsc_value_get_context(message)))
    , m_reply(webkit_script_message_reply_ref(reply))
{
}

void PendingReply::send(Result<nlohmann::ordered_json> const& result)
{
    if (!result) {
        webkit_script_message_reply_return_error_message(m_reply.get(), result.error().c_str());
        return;
    }
    // Invalid UTF-8 in a string becomes the replacement character; the default handler would throw
    // and leave the promise unanswered.
    auto const text = result->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    Owned<JSCValue> value(jsc_value_new_from_json(m_context.get(), text.c_str()));
    webkit_script_message_reply_return_value(m_reply.get(), value.get());
}

} // namespace pellora::gtk
