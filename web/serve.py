#!/usr/bin/env python3
"""Serves the built page: python3 web/serve.py FOLDER [--port N] [--lan].

On 127.0.0.1 by default; --lan listens on every interface so that a phone on the same network
can open it, and prints the addresses to type there. Files go out gzip-compressed when the
browser takes that, as a real host would send them.
"""
import argparse
import gzip
import http.server
import os
import socket
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".html": "text/html; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    cache = {}

    def log_message(self, fmt, *args):
        if os.environ.get("GLOAM_SERVE_LOG"):
            super().log_message(fmt, *args)

    def guess_type(self, path):
        return TYPES.get(os.path.splitext(path)[1], super().guess_type(path))

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or not os.path.isfile(path):
            return super().do_GET()
        stamp = os.path.getmtime(path)
        cached = self.cache.get(path)
        if not cached or cached[0] != stamp:
            with open(path, "rb") as f:
                cached = (stamp, gzip.compress(f.read(), 9))
            self.cache[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def lan_addresses():
    found = set()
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
    args = parser.parse_args()
    os.chdir(args.folder)
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    server = http.server.ThreadingHTTPServer((host, args.port), Handler)
    print(f"web: serving {args.folder} at http://127.0.0.1:{args.port}/", flush=True)
    if args.lan:
        for a in lan_addresses():
            print(f"web: on a phone on the same network, open http://{a}:{args.port}/", flush=True)
        if not lan_addresses():
            print("web: no network address found; the page is on this machine's addresses", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
