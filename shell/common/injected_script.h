// shell/common/injected_script.h: the script every shell injects into the page at document start.
#pragma once

#include <array>
#include <string_view>

#include "shell/common/sha256.h"

namespace pellora {

// Gives the page `window.__pellora.invoke(command, args)`, a promise of the command's result that rejects
// with an Error carrying the error text, and hands clicks on links that open a new window (target
// "_blank") to web, mail or telephone addresses to the system's default handler instead of the window;
// when the handler cannot open one, the page hears of it through a "pellora-open-failed" event whose
// detail is the error text.
inline constexpr std::string_view kInjectedScript = R"js((() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.pellora;
  if (!handler || window.__pellora) return;
  const invoke = (command, args) =>
    handler.postMessage({ command: String(command), args: args === undefined ? null : args }).catch((error) => {
      throw error instanceof Error ? error : new Error(String(error));
    });
  Object.defineProperty(window, '__pellora', { value: Object.freeze({ invoke }) });
  document.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0) return;
    const link = event.target instanceof Element ? event.target.closest('a[href]') : null;
    if (!link || link.target !== '_blank') return;
    if (!/^(https?:|mailto:|tel:)/i.test(link.href)) return;
    event.preventDefault();
    invoke('shell.open_url', { url: link.href }).catch((error) => {
      window.dispatchEvent(new CustomEvent('pellora-open-failed', { detail: error.message }));
    });
  }, true);
})();)js";

// "sha256-..." of the injected script, for the content policy's script-src.
inline constexpr std::array<char, 44> kInjectedScriptHash = base64(sha256(kInjectedScript));

} // namespace pellora
