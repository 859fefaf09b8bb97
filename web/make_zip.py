#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs the web build's site folder into kolvane-<version>-web.zip.

The same files give the same bytes: the entries are written in the order
given, each with the same time (--epoch, the release's), permissions
rw-r--r--, no owner and no extra fields.
"""
import argparse
import filecmp
import os
import sys
import time
import zipfile


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--output", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--epoch", required=True, type=int)
    parser.add_argument("--site", required=True)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    # Zip times have no time zone and start in 1980.
    stamp = time.gmtime(max(args.epoch, 315532800))[:6]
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
