#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a folder as `python3 -m http.server` does, with the headers that a
host of the page should send (docs/web.md): the page's own policy and what
a meta tag cannot carry, that no other site may frame it.

    python3 web/serve.py [--bind ADDRESS] [--directory FOLDER] [PORT]
"""
import argparse
import functools
import http.server
import re
from pathlib import Path

# Read from index.html's meta tag, which applies also where a host sends no
# headers, so that the two never differ.
PAGE_POLICY = re.search(
    r'<meta http-equiv="Content-Security-Policy" content="([^"]+)">',
    (Path(__file__).parent / "index.html").read_text(encoding="utf-8")).group(1)

HEADERS = {
    "Content-Security-Policy": PAGE_POLICY + "; frame-ancestors 'none'",
    # For browsers that predate frame-ancestors.
    "X-Frame-Options": "DENY",
    # A script or a style sheet only when it is served as one.
    "X-Content-Type-Options": "nosniff",
    "Referrer-Policy": "no-referrer",
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Resource-Policy": "same-origin",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    # nosniff wants each type right, whatever the system's MIME tables say.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".html": "text/html",
        ".css": "text/css",
        ".js": "text/javascript",
        ".wasm": "application/wasm",
        ".png": "image/png",
        ".txt": "text/plain",
    }

    def end_headers(self):
        for name, value in HEADERS.items():
            self.send_header(name, value)
        super().end_headers()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--directory", default=".")
    parser.add_argument("port", nargs="?", type=int, default=8000)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.directory)
    http.server.test(HandlerClass=handler, ServerClass=http.server.ThreadingHTTPServer,
                     port=args.port, bind=args.bind)


if __name__ == "__main__":
    main()
