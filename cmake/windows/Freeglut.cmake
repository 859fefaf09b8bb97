# SPDX-License-Identifier: MIT
# freeglut for the Windows build: Debian's freeglut source package, fetched
# and checked by tools/windows/fetch-freeglut.sh, built with its own CMake and
# the same toolchain as a static library. Gives the imported target
# Kolvane::freeglut, with the Windows libraries it needs.
include(ExternalProject)

# The upstream version, for the README, from the digests' file names.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/windows/freeglut.sha256 KOLVANE_FREEGLUT_ORIG
     REGEX "freeglut_.*\\.orig\\.tar")
string(REGEX REPLACE ".*freeglut_(.*)\\.orig\\.tar.*" "\\1" KOLVANE_FREEGLUT_VERSION
                     "${KOLVANE_FREEGLUT_ORIG}")
set(KOLVANE_FREEGLUT_DIR ${CMAKE_BINARY_DIR}/freeglut)
set(KOLVANE_FREEGLUT_PREFIX ${KOLVANE_FREEGLUT_DIR}/install)
set(KOLVANE_FREEGLUT_LIBRARY ${KOLVANE_FREEGLUT_PREFIX}/lib/libglut.a)

ExternalProject_Add(
  freeglut
  PREFIX ${KOLVANE_FREEGLUT_DIR}
  SOURCE_DIR ${KOLVANE_FREEGLUT_DIR}/source
  INSTALL_DIR ${KOLVANE_FREEGLUT_PREFIX}
  DOWNLOAD_COMMAND bash ${PROJECT_SOURCE_DIR}/tools/windows/fetch-freeglut.sh ${KOLVANE_FREEGLUT_DIR}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
             -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
             -DFREEGLUT_BUILD_SHARED_LIBS=OFF
             -DFREEGLUT_BUILD_STATIC_LIBS=ON
             -DFREEGLUT_BUILD_DEMOS=OFF
             # Also installs GL/glut.h, the header the program includes.
             -DFREEGLUT_REPLACE_GLUT=ON
             -DINSTALL_PDB=OFF
  BUILD_BYPRODUCTS ${KOLVANE_FREEGLUT_LIBRARY})

# The imported target's include folder has to exist when CMake checks it,
# before the library is built.
file(MAKE_DIRECTORY ${KOLVANE_FREEGLUT_PREFIX}/include)

add_library(Kolvane::freeglut STATIC IMPORTED GLOBAL)
set_target_properties(
  Kolvane::freeglut
  PROPERTIES IMPORTED_LOCATION ${KOLVANE_FREEGLUT_LIBRARY}
             INTERFACE_INCLUDE_DIRECTORIES ${KOLVANE_FREEGLUT_PREFIX}/include
             # Without it the header declares every function as imported
             # from freeglut.dll.
             INTERFACE_COMPILE_DEFINITIONS FREEGLUT_STATIC
             INTERFACE_LINK_LIBRARIES "glu32;opengl32;winmm;gdi32")
add_dependencies(Kolvane::freeglut freeglut)
