// Makes the page playable with no network after a first visit (web/sw.js), where the
// browser allows a service worker (served over http from 127.0.0.1 or https). It is asked
// for once the page has every asset, so its own copies never compete with the first screens.
'use strict';

(function () {
  if (!('serviceWorker' in navigator)) return;
  const waiting = setInterval(() => {
    const stats = window.Module && Module.larkspan && Module.larkspan.stats;
    if (!stats || !(stats.allAssetsAt > 0)) return;
    clearInterval(waiting);
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('offline: the page cannot keep its files (' + error.message + ')');
    });
  }, 500);
})();
