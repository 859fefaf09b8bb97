# SPDX-License-Identifier: MIT
# The release: `cmake --workflow --preset dist` makes every artefact of it in
# build/dist, from a git checkout or from the source tarball alike:
#  - kolvane-<version>.tar.gz, the source (cmake/dist/SourceTarball.cmake);
#  - each platform's download, made by that platform's own workflow preset in
#    this tree (configured afresh, built, tested and packed), then copied here;
#  - SHA256SUMS, the digests of all of them, for `sha256sum -c`.
# Every artefact is the same bytes from every build of one source tree, so a
# second run, also from the tarball the first one made, gives the same
# SHA256SUMS. CMakeLists.txt includes this instead of the program when
# KOLVANE_DIST is ON (the dist preset).
include(${PROJECT_SOURCE_DIR}/cmake/Changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)

set(KOLVANE_DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist)
set(release ${KOLVANE_PACKAGE_NAME}-${KOLVANE_PACKAGE_VERSION})
set(dist_files "")
set(dist_targets "")

add_custom_target(
  dist.source
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D NAME=${release}
          -D OUTPUT=${KOLVANE_DIST_DIR}/${release}.tar.gz -P ${CMAKE_CURRENT_LIST_DIR}/SourceTarball.cmake
  COMMENT "Making the source tarball ${release}.tar.gz"
  VERBATIM)
list(APPEND dist_files ${release}.tar.gz)
list(APPEND dist_targets dist.source)

# kolvane_dist_platform(<preset> ARTEFACTS <file>... NEEDS <program>... PACKAGES <list file>):
# the target dist.<preset> runs `cmake --workflow --preset <preset> --fresh`
# and copies each artefact, a file name in build/<preset>, into build/dist.
# Configure fails at once, naming the list of packages to install, when one
# of the programs that workflow needs is missing. The platforms are made one
# after another, each after the one before, whatever the build's -j: each
# workflow's build already takes every job it is given.
function(kolvane_dist_platform preset)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PACKAGES" "ARTEFACTS;NEEDS")
  foreach(program IN LISTS arg_NEEDS)
    string(MAKE_C_IDENTIFIER "KOLVANE_DIST_${program}" variable)
    find_program(${variable} ${program})
    if(NOT ${variable})
      message(FATAL_ERROR " The dist preset's ${preset} build needs ${program}: install the packages of ${arg_PACKAGES}")
    endif()
  endforeach()
  # Commas, since a custom command's arguments are themselves a list.
  string(REPLACE ";" "," artefacts "${arg_ARTEFACTS}")
  add_custom_target(
    dist.${preset}
    COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR} -D PRESET=${preset}
            -DARTEFACTS=${artefacts} -D DIST_DIR=${KOLVANE_DIST_DIR}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Platform.cmake
    COMMENT "Making ${arg_ARTEFACTS} with the ${preset} workflow"
    VERBATIM)
  list(GET dist_targets -1 previous)
  add_dependencies(dist.${preset} ${previous})
  set(dist_files ${dist_files} ${arg_ARTEFACTS} PARENT_SCOPE)
  set(dist_targets ${dist_targets} dist.${preset} PARENT_SCOPE)
endfunction()

# The platforms. Another one is one more call: its workflow preset, the files
# it makes in build/<preset>, the programs it needs beyond the host's
# compiler and its list of packages.
kolvane_dist_platform(package ARTEFACTS ${KOLVANE_PACKAGE_NAME}_${KOLVANE_PACKAGE_VERSION}_amd64.deb
                      NEEDS dpkg-buildflags dpkg-shlibdeps PACKAGES tools/packages/package.txt)
kolvane_dist_platform(
  package-arm64 ARTEFACTS ${KOLVANE_PACKAGE_NAME}_${KOLVANE_PACKAGE_VERSION}_arm64.deb
  NEEDS aarch64-linux-gnu-g++ qemu-aarch64 dpkg-shlibdeps PACKAGES tools/packages/package-arm64.txt)
kolvane_dist_platform(
  windows ARTEFACTS ${KOLVANE_PACKAGE_NAME}-${KOLVANE_PACKAGE_VERSION}-windows-x86_64.zip
  NEEDS x86_64-w64-mingw32-g++-posix wine zip dpkg-source PACKAGES tools/packages/windows.txt)
kolvane_dist_platform(web ARTEFACTS ${KOLVANE_PACKAGE_NAME}-${KOLVANE_PACKAGE_VERSION}-web.zip
                      NEEDS emcmake node terser chromium firefox-esr
                      PACKAGES "tools/packages/web.txt and web-test.txt")

string(REPLACE ";" "," dist_files "${dist_files}")
add_custom_target(
  dist ALL
  COMMAND ${CMAKE_COMMAND} -D DIST_DIR=${KOLVANE_DIST_DIR} -DFILES=${dist_files}
          -P ${CMAKE_CURRENT_LIST_DIR}/Sums.cmake
  COMMENT "Writing build/dist/SHA256SUMS"
  VERBATIM)
add_dependencies(dist ${dist_targets})

# The workflow's test step: every artefact is there and matches its digest.
enable_testing()
find_program(KOLVANE_SHA256SUM sha256sum REQUIRED)
add_test(NAME dist.sha256sums COMMAND ${KOLVANE_SHA256SUM} --check --strict SHA256SUMS
         WORKING_DIRECTORY ${KOLVANE_DIST_DIR})
set_tests_properties(dist.sha256sums PROPERTIES LABELS dist)
