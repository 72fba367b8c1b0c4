// Offline play: every file of this build is stored on the first visit, and from then on the game
// loads from that store, with or without a connection. Each build has its own store, filled from
// the network (never from a copy the browser kept of an older build: each file must have this
// build's hash), and a new build waits until the page has no game running (the next launch) or
// the player accepts "Update ready": a page never mixes two builds' files.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const STORE = 'mergeshot-' + BUILD;

async function sha256(buffer) {
  const bytes = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
}

// One file of this build, its body and type: asked of the server (a copy the browser kept counts
// only if the server says it is current), and once more past every cache when what came is
// another build's.
async function fetchOfThisBuild(file) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(file.url, { cache });
    if (!response.ok) throw new Error(`${file.url}: HTTP ${response.status}`);
    const body = await response.arrayBuffer();
    if (await sha256(body) === file.sha256) {
      return { body, type: response.headers.get('Content-Type') || '' };
    }
  }
  throw new Error(`${file.url} is not the file of build ${BUILD}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // A file kept under two addresses (the page as "./" and as index.html) is downloaded once.
    const fetched = new Map();
    for (const file of FILES) {
      if (!fetched.has(file.sha256)) fetched.set(file.sha256, fetchOfThisBuild(file));
    }
    const files = await Promise.all(FILES.map((file) => fetched.get(file.sha256)));
    // All or nothing: the store appears only when every file is in hand.
    await caches.delete(STORE);
    const store = await caches.open(STORE);
    await Promise.all(FILES.map((file, i) => store.put(file.url, new Response(files[i].body, {
      headers: { 'Content-Type': files[i].type } }))));
  })());
});

// The page asks for the new build to take over when the player accepts the update.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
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
    store.match(key, { ignoreSearch: true })
      .then((stored) => stored || fetch(request))));
});
