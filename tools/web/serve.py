#!/usr/bin/env python3
"""Serves the web build over http, compressed the way a real host would send it.

  tools/web/serve.py [folder] [--port N]   (port 0: any free port; the line
                                            "serving http://localhost:N/" says which)
Responses are gzip-compressed when the browser accepts it: the build's own "<file>.gz"
when it is as new as the file, else compressed here once and kept. .wasm goes out as
application/wasm so the browser compiles it while it downloads.
"""
import argparse
import gzip
import http.server
import io
import os
import sys

COMPRESSED = {}  # path -> (mtime, bytes)


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        try:
            mtime = os.path.getmtime(path)
        except OSError:
            return super().send_head()
        cached = COMPRESSED.get(path)
        if not cached or cached[0] != mtime:
            try:
                fresh = os.path.getmtime(path + ".gz") >= mtime
            except OSError:
                fresh = False
            with open(path + ".gz" if fresh else path, "rb") as f:
                body = f.read()
            cached = (mtime, body if fresh else gzip.compress(body, compresslevel=6))
            COMPRESSED[path] = cached
        body = cached[1]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, fmt, *args):
        if os.environ.get("VR_SERVE_LOG"):
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder", nargs="?", default="build-web")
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
