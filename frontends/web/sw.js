// The web game's service worker: keeps every file of one build in a cache of its own, so the game
// starts and plays without a network after its first visit. Front end (frontends/web).
//
// A new build is taken in whole or not at all: each file fetched on install must match the digest
// the build wrote here, or the install fails and is tried again on a later visit (a deploy caught
// half-way leaves the old build playing). The new build then waits until the page asks it to take
// over, which the page does as the game starts (escape.js), and the old build's cache is removed.
'use strict';

// Written by the build (site.py): its version, and each file with its SHA-256 digest.
const BUILD = {"version": "dev", "files": {}};
const CACHE = 'escape-' + BUILD.version;
const FETCHING_AT_ONCE = 4;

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
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('escape-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The build's own files come from the cache (the address of the page itself stands for
// index.html); anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  if (!(file in BUILD.files)) return;
  event.respondWith((async () => {
    const cached = await caches.match(file, { cacheName: CACHE });
    return cached || fetch(request);
  })());
});
