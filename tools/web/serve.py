#!/usr/bin/env python3
"""Serves the web build's site over http the way a real host would.

  tools/web/serve.py [folder] [--port N]   (folder: build-web/site by default; port 0:
                                            any free port, the line "serving
                                            http://localhost:N/" says which)
Responses are gzip-compressed when the browser accepts it: the site's own "<file>.gz"
when it is as new as the file, else compressed here once and kept. Every response has a
strong validator (an ETag of its bytes) and answers a matching If-None-Match with 304.
A file whose name carries a content hash ("name.0123456789ab.ext") never changes, so it
may be kept for a year without asking again; anything else (the page, its service
worker, its manifest) is asked about every time. localhost counts as a secure context,
so the service worker and installing work there.
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import io
import os
import re
import sys
import threading

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z0-9]+$")
KEPT = {}  # (path, gzip?) -> (mtime, bytes, etag)
KEPT_LOCK = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".pack": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
    }

    def _body(self, path, zipped):
        """(bytes, etag) of the file as sent, gzipped or not."""
        mtime = os.path.getmtime(path)
        with KEPT_LOCK:
            kept = KEPT.get((path, zipped))
        if kept and kept[0] == mtime:
            return kept[1], kept[2]
        body = None
        if zipped:
            try:
                if os.path.getmtime(path + ".gz") >= mtime:
                    with open(path + ".gz", "rb") as f:
                        body = f.read()
            except OSError:
                pass
        if body is None:
            with open(path, "rb") as f:
                body = f.read()
            if zipped:
                body = gzip.compress(body, compresslevel=6, mtime=0)
        etag = '"' + hashlib.sha256(body).hexdigest()[:24] + ("-gz" if zipped else "") + '"'
        with KEPT_LOCK:
            KEPT[(path, zipped)] = (mtime, body, etag)
        return body, etag

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?")[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()
            path = index
        if not os.path.isfile(path) or path.endswith(".gz"):
            self.send_error(404, "File not found")
            return None
        zipped = "gzip" in self.headers.get("Accept-Encoding", "") and not path.endswith(".png")
        body, etag = self._body(path, zipped)
        name = os.path.basename(path)
        caching = "public, max-age=31536000, immutable" if HASHED.search(name) else "no-cache"
        wanted = [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        if etag in wanted or "*" in wanted:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Cache-Control", caching)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(path), usegmt=True))
        self.send_header("Cache-Control", caching)
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, fmt, *args):
        if os.environ.get("VR_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder", nargs="?", default="build-web/site")
    ap.add_argument("--port", type=int, default=8080)
    a = ap.parse_args()
    os.chdir(a.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    print(f"serving http://localhost:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
