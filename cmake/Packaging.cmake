# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place and the Debian package is made of: the
# program, its menu entry, AppStream metadata and icons, the manual page, and
# the copyright file and changelog that Debian's policy asks for.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

# The reverse-DNS name that software centres know the program by; the desktop
# entry and the metadata are named after it.
set(KOLVANE_APP_ID org.kolvane.kolvane)
set(KOLVANE_LONG_DESCRIPTION
    "Kolvane renders four touching mirror spheres, red, green, blue and white,
into a 280 x 280 window. Rays bounce between the mirrors up to 50 times, and
every hit adds a quarter of the sphere's colour, so the gaps between the
spheres fill with nested, interleaved colour regions. Escape or Q quits.")

# The maintainer named in the package and its changelog. A packager sets it,
# or DEBFULLNAME and DEBEMAIL as for Debian's own tools; otherwise it is the
# author of the commit the package is built from, who answers for that state.
set(KOLVANE_MAINTAINER "" CACHE STRING
    "Maintainer of the Debian package, as 'Name <address>' (default: DEBFULLNAME <DEBEMAIL>, else the last commit's author)")
set(maintainer "${KOLVANE_MAINTAINER}")
if(maintainer STREQUAL "" AND DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
find_package(Git QUIET)
if(maintainer STREQUAL "" AND Git_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 "--format=%an <%ae>"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE maintainer OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_status ERROR_QUIET)
  if(NOT git_status EQUAL 0)
    set(maintainer "")
  endif()
endif()
if(maintainer STREQUAL "")
  # Enough for `cmake --install`; cpack refuses to make a package without one.
  message(WARNING "No maintainer for the Debian package: set -DKOLVANE_MAINTAINER='Name <address>', "
                  "or DEBFULLNAME and DEBEMAIL, or build from a git checkout")
  set(changelog_maintainer "The Kolvane developers")
elseif(NOT maintainer MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+[.][^<>@ ]+>$")
  message(FATAL_ERROR "The package's maintainer must be 'Name <address>', not '${maintainer}'")
else()
  set(changelog_maintainer "${maintainer}")
endif()

# The releases come from CHANGELOG.md; its newest must be the project's version.
kolvane_changelog_releases(${PROJECT_SOURCE_DIR}/CHANGELOG.md releases)
list(GET releases 0 newest)
if(NOT newest MATCHES "^${PROJECT_VERSION}[|]")
  message(FATAL_ERROR "CHANGELOG.md's newest release is '${newest}', not ${PROJECT_VERSION}")
endif()
set(KOLVANE_METAINFO_RELEASES "")
foreach(release IN LISTS releases)
  string(REPLACE "|" ";" fields "${release}")
  list(GET fields 0 version)
  list(GET fields 1 date)
  string(APPEND KOLVANE_METAINFO_RELEASES
         "    <release version=\"${version}\" date=\"${date}\"/>\n")
endforeach()
string(STRIP "${KOLVANE_METAINFO_RELEASES}" KOLVANE_METAINFO_RELEASES)
set(KOLVANE_METAINFO_RELEASES "    ${KOLVANE_METAINFO_RELEASES}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/${KOLVANE_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${KOLVANE_APP_ID}.metainfo.xml @ONLY)

# Debian's machine-readable copyright file, with the notice and the licence
# text taken from LICENSE.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright_line REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) " "" KOLVANE_COPYRIGHT "${copyright_line}")
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" license "${license}")
string(STRIP "${license}" license)
# Continuation lines start with a space; an empty line is a lone ".".
string(REGEX REPLACE "\n\n" "\n.\n" license "${license}")
string(REGEX REPLACE "\n" "\n " KOLVANE_LICENSE_TEXT " ${license}")
# The template's own licence line is not part of the file Debian reads.
file(READ ${PROJECT_SOURCE_DIR}/packaging/copyright.in copyright_template)
string(REGEX REPLACE "^# SPDX-License-Identifier: MIT\n" "" copyright_template "${copyright_template}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/packaging/copyright CONTENT "${copyright_template}" @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/copyright.in)

# The changelog and the manual page are installed compressed, without names or
# time stamps in the gzip header, so that they come out the same every time.
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog)
set(manual_source ${PROJECT_SOURCE_DIR}/packaging/man/kolvane.1)
set(manual ${PROJECT_BINARY_DIR}/packaging/man/kolvane.1)
add_custom_command(
  OUTPUT ${changelog}.gz
  COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/CHANGELOG.md -DOUTPUT=${changelog}
          -DPACKAGE=kolvane "-DMAINTAINER=${changelog_maintainer}"
          -P ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake
  COMMAND gzip -9nf ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake
          ${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake
  COMMENT "Making the package's changelog.gz from CHANGELOG.md"
  VERBATIM)
add_custom_command(
  OUTPUT ${manual}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${manual_source} ${manual}
  COMMAND gzip -9nf ${manual}
  DEPENDS ${manual_source}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(kolvane_documents ALL DEPENDS ${changelog}.gz ${manual}.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS kolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compiler's version
# strings, which only tell which compiler built the file.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kolvane\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KOLVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${KOLVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# tools/screenshot.sh makes these from a capture of the program's own window.
# Every size it makes is installed; the package check knows which to expect.
file(GLOB icons CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/icons/kolvane-*.png)
foreach(icon IN LISTS icons)
  string(REGEX REPLACE ".*/kolvane-([0-9]+)[.]png$" "\\1" size "${icon}")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME kolvane.png)
endforeach()
install(FILES ${manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's version is the project's, from project(VERSION ...).
set(CPACK_PACKAGE_NAME kolvane)
set(CPACK_PACKAGE_VENDOR "The Kolvane developers")
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "${KOLVANE_LONG_DESCRIPTION}")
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
set(KOLVANE_DEBIAN_HOST_ARCH "")
if(CMAKE_CROSSCOMPILING)
  # The target's architecture, for the package and for dpkg-shlibdeps, which
  # then looks the libraries up among Debian's packages for that architecture.
  find_program(KOLVANE_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
  execute_process(
    COMMAND ${KOLVANE_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE KOLVANE_DEBIAN_HOST_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KOLVANE_DEBIAN_HOST_ARCH})
endif()
# Read by cpack when it packs: the time stamps and the target architecture.
set(KOLVANE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(KOLVANE_GIT_EXECUTABLE "${GIT_EXECUTABLE}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)

include(CPack)
