#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The release zip: one folder with exactly the site's files, byte for byte,
each dated the release day and rw-r--r--; packed again, the same bytes."""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile
import time
import zipfile

EXPECTED = ["index.html", "kolvane.css", "kolvane-page.js", "kolvane.js", "kolvane.wasm", "kolvane.png", "LICENSE.txt"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zip", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--make-zip", required=True)
    parser.add_argument("--epoch", required=True, type=int)
    args = parser.parse_args()
    failures = []
    folder = os.path.basename(args.zip)[: -len(".zip")]
    # Zip times count seconds in twos.
    stamp = time.gmtime(args.epoch // 2 * 2)[:6]

    with zipfile.ZipFile(args.zip) as archive:
        names = archive.namelist()
        if names != [f"{folder}/{name}" for name in EXPECTED]:
            failures.append(f"entries {names}")
        for entry in archive.infolist():
            name = entry.filename.split("/", 1)[-1]
            if name not in EXPECTED:
                continue
            with open(os.path.join(args.site, name), "rb") as served:
                if archive.read(entry) != served.read():
                    failures.append(f"{entry.filename} differs from the site's {name}")
            if entry.date_time != stamp:
                failures.append(f"{entry.filename} dated {entry.date_time}, not {stamp}")
            if entry.external_attr >> 16 != 0o100644:
                failures.append(f"{entry.filename} mode {oct(entry.external_attr >> 16)}")

    with tempfile.TemporaryDirectory() as scratch:
        again = os.path.join(scratch, os.path.basename(args.zip))
        subprocess.run([sys.executable, args.make_zip, "--output", again, "--folder", folder,
                        "--epoch", str(args.epoch), "--site", args.site, *EXPECTED], check=True)
        if not filecmp.cmp(again, args.zip, shallow=False):
            failures.append("packing the same files again gave other bytes")

    for failure in failures:
        print(f"FAIL: {failure}")
    print(f"{args.zip}: {len(names)} entries, {'failed' if failures else 'as expected'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
