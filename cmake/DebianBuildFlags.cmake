# SPDX-License-Identifier: MIT
# With KOLVANE_DEBIAN_BUILD_FLAGS the build takes Debian's compiler and linker
# flags from dpkg-buildflags, as a Debian package build does, with every
# hardening feature on: PIE, stack protector, fortify, read-only relocations
# and immediate binding, and on Debian 13 also stack clash protection and
# control-flow (amd64) or branch (arm64) protection. They come before the build type's own flags, so the
# Release build's -O3 stays. Run from the source folder, dpkg-buildflags maps
# that folder away from the debug information (-ffile-prefix-map), so the
# binary does not depend on where the tree was built.
option(KOLVANE_DEBIAN_BUILD_FLAGS "Build with Debian's flags from dpkg-buildflags" OFF)

if(KOLVANE_DEBIAN_BUILD_FLAGS)
  find_program(KOLVANE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
  set(environment DEB_BUILD_MAINT_OPTIONS=hardening=+all)
  if(CMAKE_CROSSCOMPILING)
    # The flags are the target architecture's, as in a cross build of a
    # Debian package.
    find_program(KOLVANE_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
    execute_process(
      COMMAND ${KOLVANE_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE host_arch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND environment DEB_HOST_ARCH=${host_arch})
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env ${environment} ${KOLVANE_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE KOLVANE_DEBIAN_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  message(STATUS "Debian build flags: ${KOLVANE_DEBIAN_CPPFLAGS} ${KOLVANE_DEBIAN_CXXFLAGS}; "
                 "linker: ${KOLVANE_DEBIAN_LDFLAGS}")
  string(APPEND CMAKE_CXX_FLAGS " ${KOLVANE_DEBIAN_CPPFLAGS} ${KOLVANE_DEBIAN_CXXFLAGS}")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " ${KOLVANE_DEBIAN_LDFLAGS}")
endif()
