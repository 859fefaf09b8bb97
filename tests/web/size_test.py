#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""What the page loads, gzipped (-9) file by file as a server would send it,
fits in 40 KB: every file of the release zip but the favicon and the
licence, which the page never asks for."""
import argparse
import gzip
import sys
import zipfile

BUDGET = 40_000
NOT_LOADED = {"kolvane.png", "LICENSE.txt"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    args = parser.parse_args()
    total = 0
    with zipfile.ZipFile(args.zip) as archive:
        for entry in archive.infolist():
            name = entry.filename.split("/", 1)[-1]
            if name in NOT_LOADED or entry.is_dir():
                continue
            size = len(gzip.compress(archive.read(entry), compresslevel=9, mtime=0))
            total += size
            print(f"{name:16} {size:6} bytes gzipped")
    print(f"{'total':16} {total:6} bytes gzipped, budget {BUDGET}")
    return 0 if total <= BUDGET else 1


if __name__ == "__main__":
    sys.exit(main())
