// The web game's service worker: keeps every file of one build in a cache of its own, so the game
// starts and plays without a network after its first visit. Front end (frontends/web).
//
// A new build is taken in whole or not at all: each file fetched on install must match the digest
// the build wrote here, or the install fails and is tried again on a later visit (a deploy caught
// half-way leaves the old build playing). The page itself comes from the network first (the
// offline copy when there is none, or too slowly), so the first start after a deploy runs the new
// build; its files come from the network until the new worker holds them. The new worker waits
// until a page of its own build asks it to take over (escape.js), without a reload, and the old
// build's cache is removed.
'use strict';

// Written by the build (site.py): its version, and each file with its SHA-256 digest.
const BUILD = {"version": "dev", "files": {}};
const CACHE = 'escape-' + BUILD.version;
const FETCHING_AT_ONCE = 4;
// How long a start waits for the network's page before it plays the offline copy.
const PAGE_WAIT_MS = 3000;

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');

async function keep(cache, file) {
  const response = await fetch(file + '?v=' + BUILD.version, { cache: 'no-cache' });
  if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== BUILD.files[file]) throw new Error(file + ' belongs to another build');
  await cache.put(file, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const files = Object.keys(BUILD.files);
    const worker = async () => {
      while (files.length) await keep(cache, files.shift());
    };
    try {
      await Promise.all(Array.from({ length: FETCHING_AT_ONCE }, worker));
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
    // The very first build has nobody to wait for.
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data && event.data.takeOver === BUILD.version) self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('escape-') && name !== CACHE) await caches.delete(name);
    if (self.registration.navigationPreload) await self.registration.navigationPreload.enable().catch(() => {});
    await self.clients.claim();
  })());
});

// The page: from the network (a conditional request, cheap when unchanged), else the offline copy.
async function page(event) {
  const cached = caches.match('index.html', { cacheName: CACHE });
  const network = (async () => {
    const preloaded = await event.preloadResponse;
    // (A navigation's own request cannot be sent with options: its address is.)
    const response = preloaded || await fetch(event.request.url, { cache: 'no-cache' });
    if (!response.ok) throw new Error('HTTP ' + response.status);
    return response;
  })();
  const slow = new Promise((resolve) => setTimeout(resolve, PAGE_WAIT_MS));
  const first = await Promise.race([network.catch(() => null), slow.then(() => null)]);
  if (first) return first;
  return (await cached) || network;
}

// The build's own files come from the cache (the address of the page itself stands for
// index.html); another build's (a page newer than this worker) and anything else go to the
// network as usual, and are never kept: the advert network's script (another origin) among them.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!(file in BUILD.files)) return;
  if (request.mode === 'navigate') return event.respondWith(page(event));
  const version = url.searchParams.get('v');
  if (version !== null && version !== BUILD.version) return;
  event.respondWith((async () => {
    const cached = await caches.match(file, { cacheName: CACHE });
    if (cached) return cached;
    // A file missing from the copy (the page cleared it as damaged) is kept again, checked.
    event.waitUntil(caches.open(CACHE).then((cache) => keep(cache, file)).catch(() => {}));
    return fetch(request);
  })());
});
