#!/usr/bin/env python3
"""Stamps a browser build with its version: python3 web/stamp.py BUILD [--template SW] [--version V].

The version is a digest of the build's files (the page, the game, its data, the manifest and
the icons). The manifest gets the icons the build has. The version goes into version.json, with each file's size (the page's loading bar counts
against them), and into sw.js, the offline copy's worker, made from web/sw.js with the list of
files to keep: a changed build is a changed worker, which the browser then installs.
"""
import argparse
import hashlib
import json
import os
import sys

GAME_FILES = ["index.html", "gloam.js", "gloam.wasm", "gloam.data", "manifest.webmanifest"]


def build_files(folder):
    files = [f for f in GAME_FILES if os.path.isfile(os.path.join(folder, f))]
    icons = os.path.join(folder, "icons")
    if os.path.isdir(icons):
        files += sorted("icons/" + f for f in os.listdir(icons) if f.endswith(".png"))
    return files


def write_manifest_icons(folder):
    """The manifest lists the icons the build has (icon-SIZE.png, maskable-SIZE.png)."""
    path = os.path.join(folder, "manifest.webmanifest")
    icons_dir = os.path.join(folder, "icons")
    if not os.path.isfile(path):
        return
    with open(path) as f:
        manifest = json.load(f)
    icons = []
    names = sorted(os.listdir(icons_dir)) if os.path.isdir(icons_dir) else []
    for kind, purpose in (("icon", None), ("maskable", "maskable")):
        sizes = sorted(int(n[len(kind) + 1:-4]) for n in names
                       if n.startswith(kind + "-") and n.endswith(".png") and n[len(kind) + 1:-4].isdigit())
        for size in sizes:
            entry = {"src": f"icons/{kind}-{size}.png", "sizes": f"{size}x{size}", "type": "image/png"}
            if purpose:
                entry["purpose"] = purpose
            icons.append(entry)
    manifest["icons"] = icons
    with open(path, "w") as out:
        json.dump(manifest, out, indent=2)
        out.write("\n")


def main():
    parser = argparse.ArgumentParser(description="Stamp a browser build with its version.")
    parser.add_argument("folder")
    parser.add_argument("--template", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js"))
    parser.add_argument("--version", help="this version instead of the digest (the browser test's second build)")
    args = parser.parse_args()
    write_manifest_icons(args.folder)
    files = build_files(args.folder)
    missing = [f for f in GAME_FILES[:4] if f not in files]
    if missing:
        print(f"stamp: {args.folder} lacks {', '.join(missing)}", file=sys.stderr)
        return 1
    digest = hashlib.sha256()
    for f in files:
        with open(os.path.join(args.folder, f), "rb") as data:
            digest.update(f.encode() + b"\0" + hashlib.sha256(data.read()).digest())
    version = args.version or digest.hexdigest()[:12]
    sizes = {f: os.path.getsize(os.path.join(args.folder, f)) for f in files}
    with open(os.path.join(args.folder, "version.json"), "w") as out:
        json.dump({"version": version, "files": sizes}, out, indent=1)
        out.write("\n")
    with open(args.template) as f:
        worker = f.read()
    worker = worker.replace('"@VERSION@"', json.dumps(version)).replace('"@FILES@"', json.dumps(files + ["version.json"]))
    with open(os.path.join(args.folder, "sw.js"), "w") as out:
        out.write(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
