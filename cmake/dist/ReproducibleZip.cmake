# SPDX-License-Identifier: MIT
# A platform's download as a zip that is the same bytes from every build of
# one source tree. A platform's packaging sets CPACK_PACKAGE_FILE_NAME (the
# zip's name and its one folder) and KOLVANE_ZIP_PACKAGES (its list of
# packages, which has zip), includes this file before include(CPack), and its
# package preset names the generator: "generators": ["External"].
#
# CPack's own ZIP generator stores each file's time stamp and its owner's
# uid and gid, so no two builds give the same bytes. Here cpack installs into
# a staging folder and cmake/dist/Zip.cmake makes the zip from it. Before
# that, cpack reads CPackProjectConfig.cmake, which sets SOURCE_DATE_EPOCH to
# the release's date: strip writes it into a Windows exe's header as the time
# the exe was made, and Zip.cmake dates the entries by it.
find_program(KOLVANE_ZIP zip)
if(NOT KOLVANE_ZIP)
  # The leading space keeps CMake from wrapping the line.
  message(FATAL_ERROR " ${CPACK_PACKAGE_FILE_NAME}.zip needs Info-ZIP's zip: install the packages of ${KOLVANE_ZIP_PACKAGES}")
endif()
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/Zip.cmake)
set(CPACK_KOLVANE_CHANGELOG_MODULE ${PROJECT_SOURCE_DIR}/cmake/Changelog.cmake)
set(CPACK_KOLVANE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(CPACK_KOLVANE_ZIP ${KOLVANE_ZIP})

set(KOLVANE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(KOLVANE_DEBIAN_HOST_ARCH "")
configure_file(${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake.in
               ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
