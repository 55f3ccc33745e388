// The service worker: keeps this build's files so the game starts and plays without a
// network. The build writes in its version and file list (tools/web/site.py); every
// file but the page and its manifest has its content's hash in its name, so a kept copy
// never goes stale. The page registers the worker once it has fetched every file, so
// the copies below come from the browser's own cache.
//
// A new build's worker fills a cache of its own, takes over, and only then deletes the
// old build's: a page of either version always finds its files.
"use strict";

const VERSION = "{{VERSION}}";
const CACHE = "vesko-" + VERSION;
const FILES = {{FILES}};

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("vesko-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === "navigate") {
    // The page from the network when there is one, so a new build is seen at once.
    event.respondWith(
      fetch(request).catch(() => caches.open(CACHE).then((c) => c.match("index.html")))
        .then((r) => r || Response.error()),
    );
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })).then((hit) => hit || fetch(request)),
  );
});
