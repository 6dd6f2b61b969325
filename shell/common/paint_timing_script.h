// shell/common/paint_timing_script.h: the script that tells the shell when the page first painted content.
#pragma once

#include <string_view>

namespace pellora {

// The message handler the script posts to.
inline constexpr std::string_view kPaintTimingHandler = "pelloraTiming";

// Posts {name, at} for the page's first contentful paint, `at` in milliseconds since the Unix epoch (the
// page's time origin plus the entry's time), so a program that started the window can tell how long after
// its launch the first content was painted. Injected only when the start-up is being measured.
inline constexpr std::string_view kPaintTimingScript = R"js((() => {
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.pelloraTiming;
  if (!handler || typeof PerformanceObserver !== 'function') return;
  new PerformanceObserver((list, observer) => {
    for (const entry of list.getEntries()) {
      if (entry.name !== 'first-contentful-paint') continue;
      handler.postMessage({ name: entry.name, at: performance.timeOrigin + entry.startTime });
      observer.disconnect();
    }
  }).observe({ type: 'paint', buffered: true });
})();)js";

} // namespace pellora
