// Runs while the page loads, before the application's own scripts: asks the core at once for what the
// start page shows, so the answers are on their way while the application starts. The bridge hands each
// of them to the first call of its command (core/bridge.ts); a call made later asks afresh.
(function () {
  var host = window.__pellora;
  if (!host || typeof host.invoke !== 'function') return;
  var early = {};
  ['list_profiles', 'list_all_source_profiles'].forEach(function (command) {
    var reply = host.invoke(command);
    // Whoever takes the reply hears of a failure; one never taken is no error.
    reply.catch(function () {});
    early[command] = reply;
  });
  window.__pelloraEarly = early;
})();
