#!/usr/bin/env python3
"""Serves the web build (build/web by default) on this machine only, for a browser to open.

    tools/web/serve.py [BUILD_DIR] [--port 8000] [--host 127.0.0.1]

then open http://127.0.0.1:8000/ (a phone on the same network needs --host 0.0.0.0 and the
machine's address; a browser allows WebGL and saves on plain http only for localhost, so a
phone wants the page served over https by a real server).
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def end_headers(self):
        # A rebuilt game must never be mixed with a cached piece of the last one.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        if self.path in ("/", "/index.html"):
            self.path = "/freezebrawl.html"
        super().do_GET()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(here, "..", "..", "build", "web"))
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--host", default="127.0.0.1")
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.build, "freezebrawl.html")):
        sys.exit(f"serve: no freezebrawl.html in {a.build}; build it with tools/web/build.sh")
    server = http.server.ThreadingHTTPServer((a.host, a.port), functools.partial(Handler, directory=a.build))
    print(f"serving {os.path.abspath(a.build)} at http://{a.host}:{a.port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
