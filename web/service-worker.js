// Offline play: every file of this build is stored on the first visit, and from then on the game
// loads from that store, with or without a connection. Each build has its own store (its name
// carries a hash of the files), so a new build replaces the old one whole once it is stored.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const STORE = 'mergeshot-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((store) => store.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('mergeshot-') && n !== STORE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page itself under any of its addresses (with a query, say) is index.html.
  const key = request.mode === 'navigate' ? './' : request;
  event.respondWith(caches.open(STORE).then((store) =>
    store.match(key, {ignoreSearch: request.mode === 'navigate'})
      .then((stored) => stored || fetch(request))));
});
