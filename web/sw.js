/** @file The service worker: keeps every file of this build in a cache named after the build's contents, so the game starts with no network. */
'use strict';

// Filled in when the site folder is assembled (web/site.cmake).
const CACHE = 'quillon-@QUILLON_BUILD_HASH@';
const FILES = [
  './',
@QUILLON_BUILD_FILES@];

self.addEventListener('install', (event) => {
  // Every file or none: a build half in the cache would start a mix of two builds.
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('quillon-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Every answer says the page is isolated from other origins, as our server's do, so the
// offline copy runs the game's variant with threads too, and a server that cannot send those
// headers gets it from the second visit on. The site has nothing from another origin.
function isolated(response) {
  if (!response || response.type === 'opaque' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request)).then(isolated)));
});
