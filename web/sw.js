// The page's service worker: after a first visit the game plays with no network. When it is
// installed it keeps the page, the program and every asset in asset-list.json; afterwards each
// request goes to the network first, so a rebuilt page is seen at once, and what comes back
// is kept too; with no network the kept copy answers.
'use strict';

const cacheName = 'larkspan-cube';
const shell = ['./', 'index.html', 'larkspan-page.js', 'host-texts.js', 'host.js',
  'host-record.js', 'host-offline.js', 'larkspan.js', 'larkspan.wasm', 'asset-list.json',
  'manifest.webmanifest', 'icons/48.png', 'icons/64.png', 'icons/128.png', 'icons/256.png',
  'icons/scalable.svg'];

// The page asks for the worker once it has fetched every file, so the copies come from the
// browser's own cache and the files cross the network once.
const fromBrowserCache = (url) => new Request(url, {cache: 'force-cache'});

async function keepEverything() {
  const cache = await caches.open(cacheName);
  await cache.addAll(shell.map(fromBrowserCache));
  const list = await (await cache.match('asset-list.json')).json();
  const files = list.files.map((file) => fromBrowserCache('assets/' + file.path));
  for (let next = 0; next < files.length; next += 8)
    await cache.addAll(files.slice(next, next + 8));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepEverything().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

async function answer(request) {
  const cache = await caches.open(cacheName);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (offline) {
    const kept = await cache.match(request, {ignoreSearch: true});
    if (kept) return kept;
    throw offline;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
