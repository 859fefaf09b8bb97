# SPDX-License-Identifier: MIT
# What every package and download of Kolvane says about it, in one place:
# CMakeLists.txt reads this before project(), and the Debian package, the
# Windows zip, the source tarball and the release's file names all take
# their facts from here. Nothing comes from git or from the environment of
# whoever builds, so a source tarball builds the same artefacts as a checkout.
#
# A release changes KOLVANE_VERSION here and adds its entry at the top of
# CHANGELOG.md; configure fails unless the two agree. The newest entry's date
# is the release's date: every time stamp in every artefact is midnight UTC
# of that day (a packager may set SOURCE_DATE_EPOCH instead). While
# CHANGELOG.md has changes under "## Unreleased", the packages and downloads
# carry this version with "+dev" after it (cmake/Changelog.cmake).

set(KOLVANE_VERSION 1.0.0)
set(KOLVANE_SUMMARY "Ray tracer of four touching mirror spheres")
set(KOLVANE_DESCRIPTION
    "Kolvane renders four touching mirror spheres, red, green, blue and white,
into a 280 x 280 window. Rays bounce between the mirrors up to 50 times, and
every hit adds a quarter of the sphere's colour, so the gaps between the
spheres fill with nested, interleaved colour regions. Escape, Q or q quits.")

# The package's and the downloads' name, and the reverse-DNS name that
# software centres know the program by (the desktop entry and the AppStream
# metadata are named after it).
set(KOLVANE_PACKAGE_NAME kolvane)
set(KOLVANE_APP_ID org.kolvane.kolvane)
set(KOLVANE_VENDOR "The Kolvane developers")
# The project's own domain, as the application's id (KOLVANE_APP_ID) has it
# reversed: the AppStream metadata's developer id and homepage.
set(KOLVANE_DEVELOPER_ID org.kolvane)
set(KOLVANE_HOMEPAGE https://kolvane.org/)

# Who answers for the packages: the Debian package's Maintainer field and
# the signature of its changelog's entries. A packager who builds a package
# of their own names themselves with -DKOLVANE_MAINTAINER='Name <address>'.
set(KOLVANE_DEFAULT_MAINTAINER "Kolvane maintainers <maintainers@users.noreply.c-seed-9d905411.example>")

# The Debian package's archive section and priority, and what it recommends:
# without a GL driver libGL cannot open a visual on an ordinary X server.
set(KOLVANE_DEBIAN_SECTION graphics)
set(KOLVANE_DEBIAN_PRIORITY optional)
set(KOLVANE_DEBIAN_RECOMMENDS libgl1-mesa-dri)
