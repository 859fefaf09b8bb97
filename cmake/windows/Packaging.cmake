# SPDX-License-Identifier: MIT
# The Windows download: kolvane-<version>-windows-x86_64.zip, one folder with
# kolvane.exe, LICENSE.txt, README.txt and freeglut's license. The program needs nothing else: its
# C and C++ runtimes and freeglut are linked in, and the DLLs it imports come
# with Windows.
include(${PROJECT_SOURCE_DIR}/cmake/Changelog.cmake)
kolvane_changelog_check_version(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_VERSION})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

# MinGW's linker writes the time of the link into the exe's header, which
# would make every build's exe, and so the zip, different.
target_link_options(kolvane PRIVATE -Wl,--no-insert-timestamp)

install(TARGETS kolvane RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
# With Windows line ends, for Notepad.
file(
  CONFIGURE
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/README.txt
  CONTENT
    "Kolvane @PROJECT_VERSION@ for Windows (64-bit)
==================================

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

# CPack's own ZIP generator stores each file's time stamp and the owner's
# uid and gid, so two builds never give the same bytes. cpack installs into a
# staging folder and cmake/windows/Zip.cmake makes the zip from it: entries in
# a fixed order, dated midnight UTC of the release's date (or
# SOURCE_DATE_EPOCH), with neither owner nor Unix time stamps.
find_program(KOLVANE_ZIP zip)
if(NOT KOLVANE_ZIP)
  message(FATAL_ERROR " The Windows zip needs Info-ZIP's zip: install the packages of tools/packages/windows.txt")
endif()
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/Zip.cmake)
set(CPACK_KOLVANE_CHANGELOG_MODULE ${PROJECT_SOURCE_DIR}/cmake/Changelog.cmake)
set(CPACK_KOLVANE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_KOLVANE_ZIP ${KOLVANE_ZIP})
set(CPACK_PACKAGE_NAME ${KOLVANE_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "${KOLVANE_VENDOR}")
set(CPACK_PACKAGE_FILE_NAME ${KOLVANE_PACKAGE_NAME}-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
# Read by cpack before it installs: strip writes SOURCE_DATE_EPOCH into the
# exe's header as the time it was made, and Zip.cmake dates the entries by it.
set(KOLVANE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(KOLVANE_DEBIAN_HOST_ARCH "")
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
