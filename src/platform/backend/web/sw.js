// The web app's service worker: the build's files from a cache named after the build's hash,
// everything else (the service's API, the banner feed, pictures) from the network.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'tallykeep-' + BUILD;
const scope = new URL(self.registration.scope);
const paths = new Set(FILES.map((file) => new URL(file, scope).pathname).concat([scope.pathname]));

// A new build is kept only when every file arrived whole and its wasm compiles; otherwise the
// install fails and the old build goes on serving.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // One file at a time, each read whole: unread bodies would hold the page's connections.
    const entries = [];
    for (const file of FILES) {
      const response = await fetch(new Request(file, {cache: 'no-store'}));
      if (!response.ok) throw new Error(file + ': ' + response.status);
      const body = await response.arrayBuffer();
      if (file.endsWith('.wasm') && !WebAssembly.validate(body)) throw new Error(file + ' does not compile');
      entries.push([file, new Response(body, {status: response.status, headers: response.headers})]);
    }
    const cache = await caches.open(CACHE);
    await Promise.all(entries.map(([file, response]) => cache.put(file, response)));
    // The first install takes over at once; later ones wait for the player (message below).
    if (!self.registration.active) await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tallykeep-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== scope.origin || !paths.has(url.pathname)) return;
  const file = url.pathname === scope.pathname ? './' : url.pathname;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(file, {ignoreSearch: true}))
    .then((cached) => cached || fetch(event.request)));
});
