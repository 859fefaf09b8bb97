# SPDX-License-Identifier: MIT
include(GNUInstallDirs)

install(TARGETS kolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kolvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# tools/screenshot.sh makes these from a capture of the program's own window.
foreach(size 48 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/kolvane-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kolvane.png)
endforeach()

# The package's version is the project's, from project(VERSION ...).
set(CPACK_PACKAGE_NAME kolvane)
set(CPACK_PACKAGE_VENDOR "Kolvane developers")
set(KOLVANE_PACKAGE_MAINTAINER "Kolvane developers <kolvane@localhost>"
    CACHE STRING "Maintainer of the Debian package, as 'Name <address>'")
set(CPACK_PACKAGE_CONTACT "${KOLVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Kolvane renders four touching mirror spheres, red, green, blue and white,
into a 280 x 280 window. Rays bounce between the mirrors up to 50 times, and
every hit adds a quarter of the sphere's colour, so the gaps between the
spheres fill with nested, interleaved colour regions. Escape or Q quits.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kolvane)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries the binary links and names the packages
# that provide them (freeglut, libGL, libGLU and the C++ runtime). The package
# preset sets OpenGL_GL_PREFERENCE=LEGACY so that the binary links libGL
# itself (libgl1) rather than GLVND's split libOpenGL and libGLX.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a GL driver libGL cannot open a visual on an ordinary X server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libgl1-mesa-dri)
# kolvane_<version>_<arch>.deb, with the architecture as dpkg names it.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

include(CPack)
