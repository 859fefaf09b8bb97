# SPDX-License-Identifier: MIT
# What `cmake --install` puts in place and the Debian package is made of: the
# program, its menu entry, AppStream metadata and icons, the manual page, and
# the copyright file and changelog that Debian's policy asks for.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

# The maintainer named in the package and signing its changelog: the
# project's own, from packaging/facts.cmake, unless a packager names
# themselves. DEBFULLNAME and DEBEMAIL are not read: Debian's tools take them
# for new changelog entries, not for the package being built (which takes
# its maintainer from the source), and a package must not change with the
# environment of whoever happens to build it.
set(KOLVANE_MAINTAINER "" CACHE STRING
    "Maintainer of the Debian package, as 'Name <address>' (default: packaging/facts.cmake's)")
set(maintainer "${KOLVANE_MAINTAINER}")
set(maintainer_origin "-DKOLVANE_MAINTAINER")
if(maintainer STREQUAL "")
  set(maintainer "${KOLVANE_DEFAULT_MAINTAINER}")
  set(maintainer_origin "packaging/facts.cmake")
endif()
# Configure fails at once, not cpack at the end. The leading space keeps
# CMake from wrapping the message: it is one line that says what to set.
if(maintainer STREQUAL "")
  message(FATAL_ERROR " No maintainer for the Debian package: set KOLVANE_DEFAULT_MAINTAINER in "
                      "packaging/facts.cmake, or configure with -DKOLVANE_MAINTAINER='Name <address>'")
elseif(NOT maintainer MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+[.][^<>@ ]+>$")
  message(FATAL_ERROR " The package's maintainer (${maintainer_origin}) must be 'Name <address>', "
                      "not '${maintainer}'")
endif()
message(STATUS "Maintainer of the Debian package: ${maintainer} (${maintainer_origin})")

# The releases come from CHANGELOG.md (whose newest CMakeLists.txt holds to
# the project's version).
kolvane_changelog_releases(${PROJECT_SOURCE_DIR}/CHANGELOG.md releases)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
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
          -DPACKAGE=${KOLVANE_PACKAGE_NAME} "-DMAINTAINER=${maintainer}"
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

# The package's version: the release's, from packaging/facts.cmake and
# CHANGELOG.md, with "+dev" after it while CHANGELOG.md has unreleased changes.
set(CPACK_PACKAGE_NAME ${KOLVANE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${KOLVANE_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "${KOLVANE_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "${KOLVANE_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${KOLVANE_PACKAGE_NAME})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_SECTION ${KOLVANE_DEBIAN_SECTION})
set(CPACK_DEBIAN_PACKAGE_PRIORITY ${KOLVANE_DEBIAN_PRIORITY})
# dpkg-shlibdeps reads the libraries the binary links and names the packages
# that provide them (freeglut, libGL, libGLU and the C++ runtime). The package
# preset sets OpenGL_GL_PREFERENCE=LEGACY so that the binary links libGL
# itself (libgl1) rather than GLVND's split libOpenGL and libGLX.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${KOLVANE_DEBIAN_RECOMMENDS})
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
# The release's date is read when cpack runs, so that a SOURCE_DATE_EPOCH
# set then wins.
set(KOLVANE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
# The package's modes are Debian's, whatever the builder's umask: cpack makes
# the staging folders and the .deb's members with it.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStagingModes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianArchiveModes.cmake)

include(CPack)
