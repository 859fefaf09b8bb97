#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs the web build's site folder into kolvane-<version>-web.zip.

The same files give the same bytes: the entries are written in the order
given, each with the same time (SOURCE_DATE_EPOCH, else the last commit's
time), permissions rw-r--r--, no owner and no extra fields.
"""
import argparse
import filecmp
import os
import subprocess
import sys
import time
import zipfile


def source_date(source_dir):
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             check=True, capture_output=True, text=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("make_zip.py: set SOURCE_DATE_EPOCH outside a git checkout")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    # Zip times have no time zone and start in 1980.
    stamp = time.gmtime(max(source_date(args.source_dir), 315532800))[:6]
    partial = args.output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in args.files:
            entry = zipfile.ZipInfo(f"{args.folder}/{name}", date_time=stamp)
            entry.external_attr = 0o100644 << 16
            entry.create_system = 3  # Unix, so unzip applies the permissions
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(args.site, name), "rb") as content:
                archive.writestr(entry, content.read(), compresslevel=9)
    if os.path.exists(args.output) and filecmp.cmp(partial, args.output, shallow=False):
        os.remove(partial)
    else:
        os.replace(partial, args.output)


if __name__ == "__main__":
    main()
