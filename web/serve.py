#!/usr/bin/env python3
"""Serves the built page: python3 web/serve.py FOLDER [--port N] [--lan] [--https] [--mount URL=DIR]...

On 127.0.0.1 by default; --lan listens on every interface so that a phone on the same network
can open it, and prints the addresses to type there. --https serves it over TLS with a
certificate of its own (see tls.py): a phone needs that for the offline copy and the wake lock,
which browsers give only to secure pages. The certificate authority that signs it is offered on
plain http at the next port, to install on the phone once.

Files go out gzip-compressed when the browser takes that, as a real host would send them, each
answer with an ETag of its content and "no-cache", so a revisit asks and gets "304 Not Modified"
instead of the whole file again. --mount serves another folder under a path (the browser test's
replays).
"""
import argparse
import gzip
import hashlib
import http.server
import os
import socket
import ssl
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tls  # noqa: E402

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".png": "image/png",
         ".crt": "application/x-x509-ca-cert"}


class Body:
    """A file's bytes as sent, plain or gzip-compressed, with their tags; kept while the file is unchanged."""
    cache = {}
    lock = threading.Lock()

    @classmethod
    def of(cls, path):
        stat = os.stat(path)
        key = (stat.st_mtime_ns, stat.st_size)
        with cls.lock:
            found = cls.cache.get(path)
            if found and found[0] == key:
                return found[1]
        with open(path, "rb") as f:
            plain = f.read()
        digest = hashlib.sha256(plain).hexdigest()[:20]
        body = {"plain": plain, "gzip": gzip.compress(plain, 9, mtime=0),
                "tag": f'"{digest}"', "gzip-tag": f'"{digest}-gz"'}
        with cls.lock:
            cls.cache[path] = (key, body)
        return body


class Handler(http.server.SimpleHTTPRequestHandler):
    mounts = []

    def log_message(self, fmt, *args):
        if os.environ.get("GLOAM_SERVE_LOG"):
            super().log_message(fmt, *args)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def translate_path(self, path):
        bare = path.split("?", 1)[0].split("#", 1)[0]
        for prefix, folder in self.mounts:
            if bare.startswith(prefix):
                rest = bare[len(prefix):]
                # The parent class's own cleaning, rooted at the mounted folder.
                return os.path.join(folder, os.path.relpath(super().translate_path("/" + rest), os.getcwd()))
        return super().translate_path(path)

    def do_HEAD(self):
        self.answer(False)

    def do_GET(self):
        self.answer(True)

    def answer(self, with_body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "Not found")
            return
        try:
            body = Body.of(path)
        except OSError:
            self.send_error(404, "Not found")
            return
        zipped = "gzip" in self.headers.get("Accept-Encoding", "")
        data = body["gzip"] if zipped else body["plain"]
        tag = body["gzip-tag"] if zipped else body["tag"]
        asked = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        if tag in asked or "*" in asked:
            self.send_response(304)
            self.send_common(tag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.send_common(tag)
        self.end_headers()
        if with_body:
            self.wfile.write(data)

    def send_common(self, tag):
        # Kept, but asked about again at every use: a changed file is never missed.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.send_header("Vary", "Accept-Encoding")


class AuthorityHandler(http.server.BaseHTTPRequestHandler):
    """Plain http beside the secure page: the certificate authority to install, and a way on."""
    authority = b""
    page = ""

    def log_message(self, fmt, *args):
        if os.environ.get("GLOAM_SERVE_LOG"):
            super().log_message(fmt, *args)

    def do_GET(self):
        if self.path.split("?", 1)[0] == "/gloam-ca.crt":
            self.send_response(200)
            self.send_header("Content-Type", "application/x-x509-ca-cert")
            self.send_header("Content-Disposition", 'attachment; filename="gloam-ca.crt"')
            self.send_header("Content-Length", str(len(self.authority)))
            self.end_headers()
            self.wfile.write(self.authority)
            return
        host = self.headers.get("Host", "").split(":")[0] or "127.0.0.1"
        text = (f"<!doctype html><meta charset=utf-8><meta name=viewport content='width=device-width'>"
                f"<title>gloam</title><body style='font-family:sans-serif;background:#000;color:#e8e2d6;padding:1em'>"
                f"<p>Once per phone: <a style='color:#f0c070' href='/gloam-ca.crt'>install this certificate</a> "
                f"and trust it (see the README).</p>"
                f"<p>Then play: <a style='color:#f0c070' href='https://{host}:{self.page}/'>https://{host}:{self.page}/</a></p>"
                ).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        self.wfile.write(text)


def lan_addresses():
    found = set()
    try:
        out = subprocess.run(["ip", "-o", "-4", "addr", "show", "scope", "global"], capture_output=True, text=True,
                             check=False).stdout
        for line in out.splitlines():
            parts = line.split()
            if "inet" in parts:
                found.add(parts[parts.index("inet") + 1].split("/")[0])
    except OSError:
        pass
    try:
        for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
            found.add(info[4][0])
    except OSError:
        pass
    return sorted(a for a in found if not a.startswith("127."))


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--lan", action="store_true", help="listen on the local network too")
    parser.add_argument("--https", action="store_true", help="serve over TLS with a certificate of its own")
    parser.add_argument("--tls-dir", help="where the certificates are kept (default: the cache folder)")
    parser.add_argument("--mount", action="append", default=[], metavar="URL=DIR",
                        help="serve DIR under the path URL as well")
    args = parser.parse_args()
    for m in args.mount:
        prefix, _, folder = m.partition("=")
        if not prefix.startswith("/") or not folder:
            parser.error(f"--mount {m}: give it as /PATH/=FOLDER")
        Handler.mounts.append((prefix if prefix.endswith("/") else prefix + "/", os.path.abspath(folder)))
    os.chdir(args.folder)
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    addresses = lan_addresses() if args.lan else []
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    server = http.server.ThreadingHTTPServer((host, args.port), Handler)
    scheme = "https" if args.https else "http"
    if args.https:
        folder = args.tls_dir or tls.default_folder()
        cert, key, authority = tls.ensure(folder, ["127.0.0.1"] + addresses, ["localhost", socket.gethostname()])
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        AuthorityHandler.page = str(args.port)
        with open(authority, "rb") as f:
            AuthorityHandler.authority = f.read()
        helper = http.server.ThreadingHTTPServer((host, args.port + 1), AuthorityHandler)
        threading.Thread(target=helper.serve_forever, daemon=True).start()
    print(f"web: serving {args.folder} at {scheme}://127.0.0.1:{args.port}/", flush=True)
    for a in addresses:
        print(f"web: on a phone on the same network, open {scheme}://{a}:{args.port}/", flush=True)
        if args.https:
            print(f"web: (once per phone, its certificate: http://{a}:{args.port + 1}/)", flush=True)
    if args.lan and not addresses:
        print("web: no network address found; the page is on this machine's addresses", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
