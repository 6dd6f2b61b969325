// shell/linux/gobject_ptr.h: owning pointers for GLib and WebKit objects, so nothing is freed by hand.
#pragma once

#include <memory>

#include <glib-object.h>
#include <webkit2/webkit2.h>

namespace pellora::gtk {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct ReplyUnref {
    void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
};
struct BytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

template <class T> using Owned = std::unique_ptr<T, GObjectUnref>;
using OwnedString = std::unique_ptr<char, GFree>;
using OwnedError = std::unique_ptr<GError, GErrorFree>;
using OwnedReply = std::unique_ptr<WebKitScriptMessageReply, ReplyUnref>;
using OwnedBytes = std::unique_ptr<GBytes, BytesUnref>;

// Takes a new reference on an object that someone else owns.
template <class T> Owned<T> retain(T* object) { return Owned<T>(static_cast<T*>(g_object_ref(object))); }

} // namespace pellora::gtk
