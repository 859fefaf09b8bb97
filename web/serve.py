#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the regular files of a folder, with the headers that a host of the
page should send (docs/web.md): the page's own policy and what a meta tag
cannot carry, that no other site may frame it.

    python3 web/serve.py [--bind ADDRESS] [--directory FOLDER] [--timeout SECONDS] [PORT]

Nothing else: no folder listing, no link that leads out of the folder, no
named pipe or device; a path that no browser would send gets 400, a path
that names nothing to serve 404.
"""
import argparse
import email.utils
import errno
import http.server
import os
import re
import socket
import stat
import sys
import urllib.parse
from http import HTTPStatus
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

# A client that sends or takes nothing for this long loses its connection,
# so that a slow or stalled one cannot hold a thread for ever.
TIMEOUT_SECONDS = 30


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

    def send_head(self):
        """Answers GET and HEAD with the headers of the file asked for, and
        returns it open, or answers with an error and returns None."""
        found = self.regular_file()
        if isinstance(found, HTTPStatus):
            self.send_error(found)
            return None
        path, file = found
        status = os.fstat(file.fileno())
        self.send_response(HTTPStatus.OK)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(status.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(status.st_mtime, usegmt=True))
        self.end_headers()
        return file

    def regular_file(self):
        """The path and the open file of the regular file inside the folder
        that the request names, or the status to answer with."""
        # The path part of the target, also of an absolute one.
        target = urllib.parse.urlsplit(self.path).path
        try:
            name = urllib.parse.unquote(target, errors="strict")
        except UnicodeDecodeError:
            return HTTPStatus.BAD_REQUEST
        parts = name.split("/")
        # Browsers resolve dot segments before they ask.
        if not name.startswith("/") or "\0" in name or ".." in parts:
            return HTTPStatus.BAD_REQUEST
        if name.endswith("/"):
            parts[-1] = "index.html"
        root = os.path.realpath(self.directory)
        # Links are followed, and what they lead to must be inside too.
        path = os.path.realpath(os.path.join(root, *[part for part in parts if part not in ("", ".")]))
        if os.path.commonpath([root, path]) != root:
            return HTTPStatus.NOT_FOUND
        try:
            # Not blocking, so that a named pipe cannot hold the thread; a
            # link put in place since realpath is not followed.
            descriptor = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
        except OSError:
            return HTTPStatus.NOT_FOUND
        if not stat.S_ISREG(os.fstat(descriptor).st_mode):
            os.close(descriptor)
            return HTTPStatus.NOT_FOUND
        return path, os.fdopen(descriptor, "rb")

    def list_directory(self, path):
        self.send_error(HTTPStatus.NOT_FOUND)
        return None


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # Such as a client that goes away mid-answer: one line in the log,
        # not a traceback.
        error = sys.exc_info()[1]
        sys.stderr.write(f"{client_address[0]} - - request ended by {error!r}\n")


def port_number(text):
    try:
        port = int(text, 10)
    except ValueError:
        port = -1
    if not 0 <= port <= 65535:
        raise argparse.ArgumentTypeError(f"{text!r} is not a port number (0 to 65535, 0 for any free one)")
    return port


def main():
    parser = argparse.ArgumentParser(description="Serves a folder's regular files with the page's headers.")
    parser.add_argument("--bind", default="127.0.0.1", help="the address to listen on (default 127.0.0.1)")
    parser.add_argument("--directory", default=".", help="the folder to serve (default the current one)")
    parser.add_argument("--timeout", type=float, default=TIMEOUT_SECONDS,
                        help=f"seconds a client may send or take nothing (default {TIMEOUT_SECONDS})")
    parser.add_argument("port", nargs="?", type=port_number, default=8000, help="the port (default 8000)")
    args = parser.parse_args()
    if not os.path.isdir(args.directory):
        parser.error(f"no folder {args.directory}")
    if args.timeout <= 0:
        parser.error("--timeout must be more than 0 seconds")

    class TimedHandler(Handler):
        timeout = args.timeout

        def __init__(self, *handler_args, **kwargs):
            super().__init__(*handler_args, directory=args.directory, **kwargs)

    try:
        # IPv4 or IPv6, as the address is.
        family, _, _, _, address = socket.getaddrinfo(args.bind, args.port, type=socket.SOCK_STREAM,
                                                      flags=socket.AI_PASSIVE)[0]
        Server.address_family = family
        server = Server(address[:2], TimedHandler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"serve.py: port {args.port} on {args.bind} is in use; give another, "
                     f"as in bash web/serve.sh 8281 or python3 web/serve.py 8281")
        sys.exit(f"serve.py: cannot listen on {args.bind} port {args.port}: {error.strerror or error}")
    host, port = server.server_address[:2]
    url_host = f"[{host}]" if ":" in host else host
    # The line python3 -m http.server writes, which the browser tests wait for.
    print(f"Serving HTTP on {host} port {port} (http://{url_host}:{port}/) ...", flush=True)
    with server:
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            print("\nKeyboard interrupt received, exiting.")


if __name__ == "__main__":
    main()
