# SPDX-License-Identifier: MIT
# The Windows download: kolvane-<version>-windows-x86_64.zip, one folder with
# kolvane.exe, LICENSE.txt, README.txt and freeglut's license. The program needs nothing else: its
# C and C++ runtimes and freeglut are linked in, and the DLLs it imports come
# with Windows.
include(${PROJECT_SOURCE_DIR}/cmake/Changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

# MinGW's linker writes the time of the link into the exe's header, which
# would make every build's exe, and so the zip, different.
target_link_options(kolvane PRIVATE -Wl,--no-insert-timestamp)

install(TARGETS kolvane RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# With Windows line ends, for Notepad; the title is underlined to its length.
set(readme_title "Kolvane ${KOLVANE_PACKAGE_VERSION} for Windows (64-bit)")
string(LENGTH "${readme_title}" readme_title_length)
string(REPEAT "=" ${readme_title_length} readme_underline)
file(
  CONFIGURE
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/README.txt
  CONTENT
    "@readme_title@
@readme_underline@

Kolvane is a small ray tracer. It renders one fixed scene into a 280 x 280
window: four touching mirror spheres, red, green, blue and white, whose
reflections of one another nest into a fractal of colour regions.

Run kolvane.exe; there is nothing to install. It needs a 64-bit Windows with
OpenGL, which every Windows has. Escape, Q or q close the window; every other
key is ignored. GLUT's options work on the command line, such as
  kolvane.exe -geometry +100+100
for the window's position.

The program reads no files, writes nothing and draws the same picture every
time, exactly the same pixels as on Linux.

License: MIT, see LICENSE.txt. kolvane.exe contains freeglut
@KOLVANE_FREEGLUT_VERSION@, under its own MIT-style license, in
freeglut-COPYING.txt.
"
  @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt DESTINATION .)
# freeglut's license asks for its notice in every copy, and kolvane.exe has
# freeglut linked in.
install(FILES ${KOLVANE_FREEGLUT_DIR}/source/COPYING DESTINATION . RENAME freeglut-COPYING.txt)

set(CPACK_PACKAGE_NAME ${KOLVANE_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "${KOLVANE_VENDOR}")
set(CPACK_PACKAGE_FILE_NAME ${KOLVANE_PACKAGE_NAME}-${KOLVANE_PACKAGE_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
# The same bytes from every build: cpack's External generator with
# cmake/dist/Zip.cmake (the windows package preset names that generator).
set(KOLVANE_ZIP_PACKAGES tools/packages/windows.txt)
include(${PROJECT_SOURCE_DIR}/cmake/dist/ReproducibleZip.cmake)

include(CPack)
