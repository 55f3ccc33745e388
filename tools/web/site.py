#!/usr/bin/env python3
"""Puts the web build together as a site a host can serve as it is.

  tools/web/site.py --build DIR --web DIR --out DIR --mount SRC@DEST... [--first-avatar NAME]
                    [--soon-avatar NAME]... [--first-livery NAME]

The game's data files (each --mount folder or file, placed at DEST in the game's file
system) go into packages: "core" with everything the first screen needs, one package
per avatar model, one with the shop's avatar pictures, one per map for the pictures only
its stage wears, and one per train livery but a new player's. The page downloads the core and the first avatar (the new player's hero)
before the game starts, and the others while it plays: the --soon avatars first (the
run's guard), then the shop's pictures, the maps' and the liveries, then the other
avatars in turn.

Every file but the page itself, its service worker and its manifest carries a hash of
its content in its name, so a host may keep it for ever and a new build never meets an
old file. The service worker lists them all, under a cache named after the build.
Compressible files get a ".gz" twin (tools/web/serve.py sends it).
"""
import argparse
import fnmatch
import gzip
import hashlib
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import icons  # noqa: E402

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")
COMPRESSIBLE = (".js", ".wasm", ".pack", ".html", ".webmanifest")
# The page's own scripts, joined in this order into one file.
PAGE_SCRIPTS = ["boot.js", "packages.js", "profile.js", "screen.js", "start.js"]
AVATAR = re.compile(r"^/assets/rb/([A-Za-z0-9_]+)\.glb$")
THUMB = re.compile(r"^/assets/rb/thumb/")
LIVERY = re.compile(r"^/assets/tex/train_(?:side|cab|end)_([a-z]+)(?:_n)?\.png$")
# Pictures only one map's stage wears (its ground, walls and platform): that map's package.
MAP_PICTURES = {"desert": re.compile(r"^/assets/tex/(?:sand|desert_bed|sandstone|sandstone_paving)(?:_n)?\.png$")}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(stem, ext, data):
    return f"{stem}.{digest(data)}{ext}"


def gather(mounts, excludes):
    """[(game path, source file)] of every mounted file, sorted by game path."""
    files = []
    for mount in mounts:
        src, _, dest = mount.partition("@")
        if os.path.isfile(src):
            files.append((dest, src))
            continue
        for root, dirs, names in os.walk(src, followlinks=True):
            dirs.sort()
            for name in sorted(names):
                if any(fnmatch.fnmatch(name, pat) for pat in excludes):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src).replace(os.sep, "/")
                files.append((dest.rstrip("/") + "/" + rel, path))
    files.sort()
    return files


def package_of(game_path, first_livery):
    m = AVATAR.match(game_path)
    if m:
        return "avatar-" + m.group(1)
    if THUMB.match(game_path):
        return "thumbs"
    m = LIVERY.match(game_path)
    if m and m.group(1) != first_livery:
        return "livery-" + m.group(1)
    for map_id, pictures in MAP_PICTURES.items():
        if pictures.match(game_path):
            return "map-" + map_id
    return "core"


def build_packages(files, first_avatar, soon_avatars, first_livery):
    """The packages in download order: [(name, first?, [(game path, source)])]."""
    groups = {}
    for game_path, src in files:
        groups.setdefault(package_of(game_path, first_livery), []).append((game_path, src))
    first = ["core"] + (["avatar-" + first_avatar] if first_avatar else [])
    soon = ["avatar-" + a for a in soon_avatars] + ["thumbs"] + sorted(n for n in groups if n.startswith("map-"))
    soon += sorted(n for n in groups if n.startswith("livery-"))
    order = [n for n in first if n in groups]
    order += [n for n in soon if n in groups and n not in order]
    order += sorted(n for n in groups if n not in order)
    return [(name, name in first, groups[name]) for name in order]


class Site:
    def __init__(self, out):
        self.out = out
        self.written = set()

    def put(self, name, data):
        """Writes `name` (and its .gz twin) unless the same bytes are there already."""
        path = os.path.join(self.out, name)
        self.written.add(name)
        same = False
        if os.path.exists(path):
            with open(path, "rb") as f:
                same = f.read() == data
        if not same:
            with open(path + ".tmp", "wb") as f:
                f.write(data)
            os.replace(path + ".tmp", path)
        if name.endswith(COMPRESSIBLE):
            self.written.add(name + ".gz")
            gz = path + ".gz"
            if not same or not os.path.exists(gz) or os.path.getmtime(gz) < os.path.getmtime(path):
                with open(gz + ".tmp", "wb") as f:
                    f.write(gzip.compress(data, compresslevel=9, mtime=0))
                os.replace(gz + ".tmp", gz)
        return name

    def put_hashed(self, stem, ext, data):
        return self.put(hashed_name(stem, ext, data), data)

    def sweep(self):
        """Removes what an earlier build left that this one did not write."""
        for name in os.listdir(self.out):
            if name not in self.written and not name.startswith("."):
                os.remove(os.path.join(self.out, name))


def icon_files(cache_dir):
    """The icons' PNG bytes, drawn again only when their drawing code changes."""
    with open(icons.__file__, "rb") as f:
        key = digest(f.read())
    cache = os.path.join(cache_dir, "icons-" + key)
    if not os.path.isdir(cache):
        os.makedirs(cache + ".tmp", exist_ok=True)
        for stem, data in icons.render_all().items():
            with open(os.path.join(cache + ".tmp", stem + ".png"), "wb") as f:
                f.write(data)
        os.replace(cache + ".tmp", cache)
    out = {}
    for name in sorted(os.listdir(cache)):
        with open(os.path.join(cache, name), "rb") as f:
            out[name[:-4]] = f.read()
    return out


def manifest(icon_names):
    return {
        "id": "./",
        "name": "VESKO RUN",
        "short_name": "VESKO RUN",
        "description": "اركض على السكك، تفادَ القطارات واجمع العملات.",
        "lang": "ar",
        "dir": "rtl",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "background_color": "#090b14",
        "theme_color": "#090b14",
        "categories": ["games"],
        "icons": [
            {"src": icon_names["icon-192"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": icon_names["icon-512"], "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": icon_names["icon-maskable-512"], "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True, help="the folder with vesko_run.js and vesko_run.wasm")
    ap.add_argument("--web", required=True, help="the page's sources (web/)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--mount", action="append", default=[], help="SRC@DEST: data placed at DEST")
    ap.add_argument("--exclude", action="append", default=[], help="file name pattern left out")
    ap.add_argument("--first-avatar", default="", help="the avatar of a new player's hero")
    ap.add_argument("--soon-avatar", action="append", default=[], help="an avatar to fetch before the others")
    ap.add_argument("--first-livery", default="", help="the train colours of a new player's train")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    site = Site(a.out)

    packages = []
    for name, first, members in build_packages(gather(a.mount, a.exclude), a.first_avatar, a.soon_avatar, a.first_livery):
        blob = bytearray()
        index = []
        for game_path, src in members:
            data = read(src)
            index.append([game_path, len(blob), len(data)])
            blob += data
        url = site.put_hashed(name, ".pack", bytes(blob))
        packages.append({"name": name, "url": url, "bytes": len(blob), "first": first, "files": index})

    wasm = read(os.path.join(a.build, "vesko_run.wasm"))
    game_js = site.put_hashed("vesko_run", ".js", read(os.path.join(a.build, "vesko_run.js")))
    wasm_name = site.put_hashed("vesko_run", ".wasm", wasm)
    # One scope for the page's scripts, none of it global but the game's Module.
    page_src = b"\n".join(read(os.path.join(a.web, "page", n)) for n in PAGE_SCRIPTS)
    page_js = site.put_hashed("page", ".js", b'(function () {\n"use strict";\n' + page_src + b"\n})();\n")
    icon_names = {stem: site.put_hashed(stem, ".png", data)
                  for stem, data in icon_files(os.path.join(a.out, os.pardir)).items()}
    site.put("manifest.webmanifest", json.dumps(manifest(icon_names), ensure_ascii=False, indent=1).encode())

    hashed = [game_js, wasm_name, page_js] + [p["url"] for p in packages] + sorted(icon_names.values())
    version = digest("\n".join(hashed).encode())
    build = {"version": version, "js": game_js, "wasm": wasm_name, "wasmBytes": len(wasm), "packages": packages}
    page = read(os.path.join(a.web, "index.html")).decode()
    page = (page.replace("{{BUILD}}", json.dumps(build, ensure_ascii=False, separators=(",", ":")))
                .replace("{{PAGE_JS}}", page_js)
                .replace("{{ICON}}", icon_names["icon-192"]))
    site.put("index.html", page.encode())
    worker = read(os.path.join(a.web, "sw.js")).decode()
    files = ["index.html", "manifest.webmanifest"] + hashed
    worker = worker.replace("{{VERSION}}", version).replace("{{FILES}}", json.dumps(files, indent=1))
    site.put("sw.js", worker.encode())
    site.sweep()

    first = sum(p["bytes"] for p in packages if p["first"])
    rest = sum(p["bytes"] for p in packages if not p["first"])
    print(f"site: {a.out} build {version}: {len(packages)} packages, first {first / 1048576:.1f} MB "
          f"(+ wasm {len(wasm) / 1048576:.1f} MB), later {rest / 1048576:.1f} MB")


if __name__ == "__main__":
    main()
