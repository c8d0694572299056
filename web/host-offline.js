// Makes the page playable with no network after a first visit (web/sw.js), where the
// browser allows a service worker (served over http from 127.0.0.1 or https).
'use strict';

(function () {
  if (!('serviceWorker' in navigator)) return;
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.warn('offline: the page cannot keep its files (' + error.message + ')');
    });
  });
})();
