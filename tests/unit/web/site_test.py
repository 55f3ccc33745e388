#!/usr/bin/env python3
"""The web site's build step (tools/web/site.py) and its local server (tools/web/serve.py):
which file goes in which package and when it is fetched, a whole site put together
from a small build, and the caching a host gives each kind of file."""
import gzip
import http.client
import importlib.util
import json
import os
import re
import sys
import tempfile
import threading
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import icons  # noqa: E402
import serve  # noqa: E402

# tools/web/site.py, under a name of its own: Python has a "site" module already.
_spec = importlib.util.spec_from_file_location("vesko_site", os.path.join(ROOT, "tools", "web", "site.py"))
site_tool = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(site_tool)


def read(path, binary=False):
    with open(path, "rb" if binary else "r", **({} if binary else {"encoding": "utf-8"})) as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Packages(unittest.TestCase):
    def test_each_file_goes_to_its_package_in_download_order(self):
        files = [(p, p) for p in [
            "/assets/glyphs.bin", "/fonts/Tajawal-Bold.ttf",
            "/assets/rb/Female_Adult_01.glb", "/assets/rb/Male_Adult_03.glb", "/assets/rb/Male_Adult_07.glb",
            "/assets/rb/anim/rb_idle.glb", "/assets/rb/thumb/Male_Adult_07.png",
            "/assets/tex/train_side_blue.png", "/assets/tex/train_side_red_n.png", "/assets/tex/train_cab_gold.png",
            "/assets/tex/train_roof.png",
        ]]
        packages = site_tool.build_packages(files, "Female_Adult_01", ["Male_Adult_03"], "blue")
        names = [name for name, _, _ in packages]
        self.assertEqual(names, ["core", "avatar-Female_Adult_01", "avatar-Male_Adult_03", "thumbs",
                                 "livery-gold", "livery-red", "avatar-Male_Adult_07"])
        first = {name for name, is_first, _ in packages if is_first}
        self.assertEqual(first, {"core", "avatar-Female_Adult_01"})
        core = dict((name, [p for p, _ in members]) for name, _, members in packages)["core"]
        # The clips, the new player's train and the colours every train shares stay in the core.
        for kept in ["/assets/rb/anim/rb_idle.glb", "/assets/tex/train_side_blue.png", "/assets/tex/train_roof.png"]:
            self.assertIn(kept, core)


class WholeSite(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.build = os.path.join(root, "build")
        self.out = os.path.join(self.build, "site")
        write(os.path.join(self.build, "vesko_run.js"), b"var Module;")
        write(os.path.join(self.build, "vesko_run.wasm"), b"\0asm" + b"\1" * 100)
        self.data = os.path.join(root, "data")
        write(os.path.join(self.data, "glyphs.bin"), b"g" * 300)
        write(os.path.join(self.data, "rb", "Female_Adult_01.glb"), b"hero")
        write(os.path.join(self.data, "rb", "Male_Adult_02.glb"), b"other")
        write(os.path.join(self.data, "x.stamp"), b"")
        # Drawing the real icons takes seconds; any small picture serves here.
        self.real_icons = icons.render_all
        icons.render_all = lambda: {k: b"\x89PNG" + k.encode() for k in ("icon-192", "icon-512", "icon-maskable-512")}

    def tearDown(self):
        icons.render_all = self.real_icons
        self.tmp.cleanup()

    def run_site(self):
        argv = sys.argv
        sys.argv = ["site.py", "--build", self.build, "--web", os.path.join(ROOT, "web"), "--out", self.out,
                    "--mount", self.data + "@/assets", "--exclude", "*.stamp", "--first-avatar", "Female_Adult_01"]
        try:
            site_tool.main()
        finally:
            sys.argv = argv

    def test_a_site_names_its_files_by_content_and_lists_them_for_the_worker(self):
        self.run_site()
        names = set(os.listdir(self.out))
        page = read(os.path.join(self.out, "index.html"))
        build = json.loads(re.search(r"window\.VESKO_BUILD = (\{.*?\});</script>", page).group(1))
        self.assertIn(build["wasm"], names)
        self.assertTrue(re.fullmatch(r"vesko_run\.[0-9a-f]{12}\.wasm", build["wasm"]))
        by_name = {p["name"]: p for p in build["packages"]}
        self.assertEqual(sorted(by_name), ["avatar-Female_Adult_01", "avatar-Male_Adult_02", "core"])
        self.assertFalse(by_name["avatar-Male_Adult_02"]["first"])
        core = by_name["core"]
        self.assertEqual([f[0] for f in core["files"]], ["/assets/glyphs.bin"])  # the stamp left out
        blob = read(os.path.join(self.out, core["url"]), binary=True)
        path, at, length = core["files"][0]
        self.assertEqual(blob[at:at + length], b"g" * 300)
        self.assertEqual(gzip.decompress(read(os.path.join(self.out, core["url"] + ".gz"), binary=True)), blob)
        worker = read(os.path.join(self.out, "sw.js"))
        listed = json.loads(re.search(r"const FILES = (\[.*?\]);", worker, re.S).group(1))
        self.assertEqual(set(listed), {n for n in names if not n.endswith(".gz") and n != "sw.js"})
        self.assertIn(build["version"], worker)
        manifest = json.loads(read(os.path.join(self.out, "manifest.webmanifest")))
        self.assertEqual((manifest["lang"], manifest["dir"], manifest["orientation"]), ("ar", "rtl", "portrait"))
        for icon in manifest["icons"]:
            self.assertIn(icon["src"], names)

    def test_a_new_build_replaces_what_changed_and_sweeps_the_old_names(self):
        self.run_site()
        first = set(os.listdir(self.out))
        write(os.path.join(self.data, "rb", "Male_Adult_02.glb"), b"changed")
        self.run_site()
        second = set(os.listdir(self.out))
        gone, new = first - second, second - first
        self.assertEqual(sorted(n for n in gone if not n.endswith(".gz")),
                         sorted(n for n in first if n.startswith("avatar-Male_Adult_02") and not n.endswith(".gz")))
        fresh = [n for n in new if n.startswith("avatar-Male_Adult_02") and not n.endswith(".gz")]
        self.assertEqual(len(fresh), 1)
        worker = read(os.path.join(self.out, "sw.js"))
        self.assertIn(fresh[0], worker)
        self.assertFalse(any(n in worker for n in gone))


class Serving(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        write(os.path.join(self.tmp.name, "index.html"), b"<!doctype html>" * 50)
        write(os.path.join(self.tmp.name, "core.0123456789ab.pack"), b"data" * 500)
        handler = lambda *a, **k: serve.Handler(*a, directory=self.tmp.name, **k)
        self.server = serve.http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        self.tmp.cleanup()

    def get(self, path, **headers):
        c = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1])
        c.request("GET", path, headers=headers)
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_hashed_files_are_kept_for_good_and_the_page_is_asked_about_each_time(self):
        r, body = self.get("/core.0123456789ab.pack", **{"Accept-Encoding": "gzip"})
        self.assertEqual(r.status, 200)
        self.assertEqual(r.getheader("Cache-Control"), "public, max-age=31536000, immutable")
        self.assertEqual(r.getheader("Content-Encoding"), "gzip")
        self.assertEqual(gzip.decompress(body), b"data" * 500)
        tag = r.getheader("ETag")
        self.assertTrue(tag.startswith('"'), "a strong validator, not a weak W/ one")
        again, body = self.get("/core.0123456789ab.pack", **{"Accept-Encoding": "gzip", "If-None-Match": tag})
        self.assertEqual((again.status, body), (304, b""))
        page, _ = self.get("/")
        self.assertEqual(page.status, 200)
        self.assertEqual(page.getheader("Cache-Control"), "no-cache")
        self.assertIsNone(page.getheader("Content-Encoding"))
        self.assertNotEqual(page.getheader("ETag"), tag)
        missing, _ = self.get("/core.0123456789ab.pack.gz")
        self.assertEqual(missing.status, 404)


if __name__ == "__main__":
    unittest.main()
