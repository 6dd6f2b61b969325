// shell/common/injected_script.h: the script every shell injects into the page at document start.
#pragma once

#include <array>
#include <string_view>

#include "shell/common/sha256.h"

namespace pellora {

// Gives the page `window.__pellora`, the one contract between the shell and the page:
// - `invoke(command, args)`: a promise of a command's result that rejects with an Error carrying the
//   error text;
// - `on(event, listener)`: calls `listener(detail)` for every event the shell sends by that name (see
//   kShellEventScript) and answers a function that stops it.
// It also hands clicks on links that open a new window (target "_blank") to web, mail or telephone
// addresses to the system's default handler instead of the window; when the handler cannot open one,
// the page hears of it through the event "open-failed" whose detail is the error text.
inline constexpr std::string_view kInjectedScript = R"js((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.pellora;
  if (!handler || window.__pellora) return;
  const invoke = (command, args) =>
    handler.postMessage({ command: String(command), args: args === undefined ? null : args }).catch((error) => {
      throw error instanceof Error ? error : new Error(String(error));
    });
  const listeners = new Map();
  const deliver = (event, detail) => {
    for (const listener of [...(listeners.get(event) || [])]) {
      try { listener(detail); } catch (error) { console.error(error); }
    }
  };
  const on = (event, listener) => {
    const name = String(event);
    if (!listeners.has(name)) listeners.set(name, new Set());
    listeners.get(name).add(listener);
    return () => { listeners.get(name).delete(listener); };
  };
  window.addEventListener('pellora-shell-event', (event) => {
    const message = event.detail;
    if (message && typeof message.event === 'string') deliver(message.event, message.detail);
  });
  Object.defineProperty(window, '__pellora', { value: Object.freeze({ invoke, on }) });
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0) return;
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!link || link.target !== '_blank') return;
    if (!/^(https?:|mailto:|tel:)/i.test(link.href)) return;
    event.preventDefault();
    invoke('shell.open_url', { url: link.href }).catch((error) => deliver('open-failed', error.message));
  }, true);
})();)js";

// How the shell sends the page an event: a function body called with `event` (its name) and `detail`
// (its JSON text); the injected script hands the parsed detail to the listeners of `event`.
inline constexpr std::string_view kShellEventScript
    = "window.dispatchEvent(new CustomEvent('pellora-shell-event', "
      "{ detail: { event, detail: JSON.parse(detail) } }));";

// "sha256-..." of the injected script, for the content policy's script-src.
inline constexpr std::array<char, 44> kInjectedScriptHash = base64(sha256(kInjectedScript));

} // namespace pellora
