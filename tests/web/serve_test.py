#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""web/serve.py as a visitor, a hostile one included, would meet it, on a
free loopback port: only the regular files inside its folder, no listing, no
link out of it, 400 or 404 for a bad path, never a traceback in its log; a
client that stalls loses its connection; a busy port or a bad argument is one
clear message and a non-zero status. With --serve-sh, web/serve.sh refuses a
bad port before it installs or builds anything."""
import argparse
import os
import re
import socket
import subprocess
import sys
import tempfile
from pathlib import Path

# Against a hang only: nothing here is expected to take more than moments.
DEADLINE_SECONDS = 120
PAGE = "<!DOCTYPE html><title>t</title><p>the test page</p>\n"
SECRET = "the secret outside the folder\n"
# What /etc/passwd starts with on every Debian system.
PASSWD = "root:x:0:0:"

# (method, request target as sent, byte for byte; expected status). Every
# answer but a 200 must hold nothing from outside the folder.
CASES = [
    ("GET", "/", 200),
    ("GET", "/index.html", 200),
    ("HEAD", "/index.html", 200),
    ("GET", "/index.html?query=1#fragment", 200),
    ("GET", "/kolvane.js", 200),
    ("GET", "/withindex/", 200),
    # A link inside the folder to a file inside it.
    ("GET", "/inside-link", 200),
    ("GET", "/missing", 404),
    # Links out of the folder: to /etc/passwd, to a folder beside it.
    ("GET", "/passwd-link", 404),
    ("HEAD", "/passwd-link", 404),
    ("GET", "/outside-link/secret.txt", 404),
    ("GET", "/outside-link/", 404),
    # Folders without an index.html are not listed.
    ("GET", "/empty/", 404),
    ("GET", "/empty", 404),
    ("GET", "/withindex", 404),
    # Not a regular file: a named pipe would hold the thread that opens it.
    ("GET", "/fifo", 404),
    # Dot segments, which browsers resolve before they ask, plain and
    # percent-encoded.
    ("GET", "/../../../../etc/passwd", 400),
    ("GET", "/../secret.txt", 400),
    ("GET", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd", 400),
    ("GET", "/..%2f..%2f..%2fetc%2fpasswd", 400),
    ("GET", "/empty/%2E%2E/%2E%2E/secret.txt", 400),
    # NUL, raw and encoded; bytes that are not UTF-8, an overlong dot.
    ("GET", "/index.html\0.png", 400),
    ("GET", "/index.html%00.png", 400),
    ("GET", "/%ff", 400),
    ("GET", "/%c0%ae%c0%ae/secret.txt", 400),
    # Other shapes of target.
    ("GET", "//etc/passwd", 404),
    ("GET", "http://127.0.0.1/etc/passwd", 404),
    ("GET", "/..\\..\\secret.txt", 404),
    ("GET", "/" + "a" * 5000, 404),
    ("POST", "/index.html", 501),
]


def make_site(base):
    site = base / "site"
    site.mkdir()
    (site / "index.html").write_text(PAGE)
    (site / "kolvane.js").write_text("'use strict';\n")
    (site / "empty").mkdir()
    (site / "withindex").mkdir()
    (site / "withindex" / "index.html").write_text(PAGE)
    (site / "inside-link").symlink_to("index.html")
    (site / "passwd-link").symlink_to("/etc/passwd")
    outside = base / "outside"
    outside.mkdir()
    (outside / "secret.txt").write_text(SECRET)
    (base / "secret.txt").write_text(SECRET)
    (site / "outside-link").symlink_to(outside)
    os.mkfifo(site / "fifo")
    return site


def start(serve_py, *arguments):
    """serve.py started on the arguments, with the port it listens on once
    it says so, or None and its output when it ends instead."""
    server = subprocess.Popen([sys.executable, "-u", serve_py, "--bind", "127.0.0.1", *arguments],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    found = re.match(r"Serving HTTP on \S+ port (\d+)", line)
    if not found:
        server.kill()
        return server, None, line + server.communicate()[1]
    return server, int(found.group(1)), line


def traceback_in(log):
    """The log from its first traceback on, shortened, or None."""
    at = log.find("Traceback")
    return None if at < 0 else log[at:at + 2000]


def stop(server):
    server.terminate()
    return server.communicate(timeout=DEADLINE_SECONDS)[1]


def ask(port, method, target):
    """The status and the whole answer to one request, sent as it is."""
    with socket.create_connection(("127.0.0.1", port), timeout=DEADLINE_SECONDS) as connection:
        connection.sendall(f"{method} {target} HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n".encode("latin-1"))
        answer = b""
        while chunk := connection.recv(65536):
            answer += chunk
    text = answer.decode("latin-1")
    status = re.match(r"HTTP/1\.[01] (\d{3}) ", text)
    return (int(status.group(1)) if status else None), text


def check_requests(serve_py, site, failures):
    server, port, output = start(serve_py, "--directory", str(site), "0")
    if port is None:
        failures.append(f"serve.py did not start: {output}")
        return None
    try:
        for method, target, expected in CASES:
            shown = repr(target if len(target) < 60 else target[:60] + "...")
            try:
                status, answer = ask(port, method, target)
            except OSError as error:
                failures.append(f"{method} {shown}: {error!r}, not {expected}")
                continue
            if status != expected:
                failures.append(f"{method} {shown}: {status}, not {expected}")
            if expected != 200 and (PASSWD in answer or SECRET in answer):
                failures.append(f"{method} {shown}: the answer holds what is outside the folder")
            if status == 200 and method == "GET" and PAGE not in answer and "use strict" not in answer:
                failures.append(f"{method} {shown}: 200 without the file")
            print(f"{method} {shown}: {status}")
        return port, server
    except BaseException:
        stop(server)
        raise


def check_busy_port(serve_py, site, port, failures):
    second, started, output = start(serve_py, "--directory", str(site), str(port))
    if started is not None:
        failures.append(f"a second server started on the busy port {port}")
        stop(second)
        return
    lines = output.strip().splitlines()
    status = second.returncode
    print(f"busy port {port}: status {status}: {output.strip()}")
    if status == 0:
        failures.append("the busy port ended with status 0")
    if len(lines) != 1 or str(port) not in lines[0] or "web/serve.sh" not in lines[0]:
        failures.append(f"the busy port is not one line naming port {port} and web/serve.sh: {output!r}")


def check_stalled_client(serve_py, site, failures):
    """A client that sends half a request and then nothing: the server
    closes the connection by itself once --timeout has passed."""
    server, port, output = start(serve_py, "--directory", str(site), "--timeout", "1", "0")
    if port is None:
        failures.append(f"serve.py with --timeout did not start: {output}")
        return
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=DEADLINE_SECONDS) as connection:
            connection.sendall(b"GET /index.html HTTP/1.0\r\n")
            try:
                closed = connection.recv(65536) == b""
            except TimeoutError:
                closed = False
            except ConnectionResetError:
                closed = True
        print(f"stalled client: {'closed by the server' if closed else 'still held'}")
        if not closed:
            failures.append(f"a stalled client still held its connection after {DEADLINE_SECONDS} s")
    finally:
        excerpt = traceback_in(stop(server))
    if excerpt:
        failures.append(f"a traceback in the log of the stalled client:\n{excerpt}")


def check_bad_arguments(serve_py, site, failures):
    for arguments in (["70000"], ["-1"], ["port"], ["--directory", str(site / "missing"), "0"],
                      ["--timeout", "0", "0"], ["--bind", "no.such.host.invalid", "0"]):
        try:
            ended = subprocess.run([sys.executable, serve_py, *arguments], capture_output=True, text=True,
                                   timeout=DEADLINE_SECONDS, check=False)
        except subprocess.TimeoutExpired:
            failures.append(f"serve.py {' '.join(arguments)}: still running after {DEADLINE_SECONDS} s")
            continue
        print(f"serve.py {' '.join(arguments)}: status {ended.returncode}: {ended.stderr.strip()}")
        if ended.returncode == 0 or "Traceback" in ended.stderr or not ended.stderr.strip():
            failures.append(f"serve.py {' '.join(arguments)}: status {ended.returncode}, {ended.stderr!r}")


def check_serve_sh(serve_sh, failures):
    # Each refused before anything is installed or built.
    for arguments in (["70000"], ["0"], ["port"], ["8281", "8282"]):
        ended = subprocess.run(["bash", serve_sh, *arguments], capture_output=True, text=True,
                               timeout=DEADLINE_SECONDS, check=False)
        print(f"serve.sh {' '.join(arguments)}: status {ended.returncode}: {ended.stderr.strip()}")
        if ended.returncode == 0 or "port" not in ended.stderr or ended.stdout:
            failures.append(f"serve.sh {' '.join(arguments)}: status {ended.returncode}, {ended.stderr!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--serve-py", required=True)
    parser.add_argument("--serve-sh")
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as base:
        site = make_site(Path(base))
        started = check_requests(args.serve_py, site, failures)
        if started:
            port, server = started
            check_busy_port(args.serve_py, site, port, failures)
            if excerpt := traceback_in(stop(server)):
                failures.append(f"a traceback in the server's log:\n{excerpt}")
        check_stalled_client(args.serve_py, site, failures)
        check_bad_arguments(args.serve_py, site, failures)
    if args.serve_sh:
        check_serve_sh(args.serve_sh, failures)
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
