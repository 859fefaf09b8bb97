# SPDX-License-Identifier: MIT
# The release's SHA256SUMS (cmake/dist/Dist.cmake):
#
#   cmake -D DIST_DIR=<folder> -DFILES=<name>[,<name>...] -P cmake/dist/Sums.cmake
#
# writes DIST_DIR/SHA256SUMS with one "<digest>  <name>" line a file, in byte
# order of the names, as sha256sum writes it and `sha256sum -c` reads it, and
# removes every other file from DIST_DIR (an older release's artefacts), so
# that the folder holds exactly the release.
foreach(variable DIST_DIR FILES)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "Sums.cmake needs -D${variable}=...")
  endif()
endforeach()
string(REPLACE "," ";" FILES "${FILES}")

set(names ${FILES})
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
  if(NOT EXISTS ${DIST_DIR}/${name})
    message(FATAL_ERROR "The release lacks build/dist/${name}")
  endif()
  file(SHA256 ${DIST_DIR}/${name} digest)
  string(APPEND sums "${digest}  ${name}\n")
endforeach()

file(GLOB present LIST_DIRECTORIES true RELATIVE ${DIST_DIR} ${DIST_DIR}/*)
list(REMOVE_ITEM present ${names} SHA256SUMS)
foreach(stale IN LISTS present)
  message(STATUS "Removing build/dist/${stale}, which is not part of this release")
  file(REMOVE_RECURSE ${DIST_DIR}/${stale})
endforeach()
file(WRITE ${DIST_DIR}/SHA256SUMS "${sums}")
message(STATUS "build/dist/SHA256SUMS:\n${sums}")
