// The page's offline copy. Each build's files live in a cache of their own, named by the build's
// version, and this worker serves only its own build's, so a page never mixes two builds' files.
// A new build comes with a new worker (web/stamp.py writes its version and files below): it
// fetches its files while the old one still serves, takes over once the old build's pages are
// gone (or at once when the page asks: before the game has started, or on the way out), and
// then deletes the old cache.
const VERSION = "@VERSION@";
const FILES = "@FILES@";
const CACHE = "gloam-" + VERSION;

self.addEventListener("install", (event) => {
    // Past the browser's own cache: the answers are the server's, checked against their tags.
    event.waitUntil(caches.open(CACHE).then((cache) =>
        cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" })))));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((keys) => Promise.all(keys.filter((k) => k.startsWith("gloam-") && k !== CACHE).map((k) => caches.delete(k))))
        .then(() => self.clients.claim()));
});

self.addEventListener("message", (event) => {
    if (event.data === "gloam-take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET") return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    const file = url.pathname.slice(scope.pathname.length) || "index.html";
    // Anything else (a replay a test serves beside the page) goes to the network as usual.
    if (!FILES.includes(file)) return;
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(file)).then((hit) => hit || fetch(request)));
});
