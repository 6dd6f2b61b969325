// shell/linux/pending_reply.h: the answer owed to one message of the page, sent when it is ready.
#pragma once

#include <nlohmann/json.hpp>

#include "core/result.h"
#include "shell/linux/gobject_ptr.h"

namespace pellora::gtk {

// Holds the page's promise for one message. Resolving or rejecting it must happen on the main thread.
class PendingReply {
public:
    PendingReply(JSCValue* message, WebKitScriptMessageReply* reply);

    // Resolves the promise with the JSON result, or rejects it with the error text.
    void send(Result<nlohmann::ordered_json> const& result);

private:
    Owned<JSCContext> m_context;
    OwnedReply m_reply;
};

} // namespace pellora::gtk
