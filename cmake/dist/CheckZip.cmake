# SPDX-License-Identifier: MIT
# The Windows zip is the same bytes from three packings of one build, two
# seconds apart (strip writes the time into the exe's header unless it is
# given SOURCE_DATE_EPOCH, and the staged files are dated by when cpack
# installs them), the second in another time zone (zip's DOS time stamps are
# local time), each under another umask (022, 077, 000: cpack stages the
# files with it, and zip records their modes):
#
#   cmake -D SOURCE_DIR=<checkout> [-D JOBS=<n>] -P cmake/dist/CheckZip.cmake
#
# It configures and builds the windows preset in build/windows, as the
# Windows check does, and packs it three times with `cpack --preset windows`.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckZip.cmake needs -DSOURCE_DIR=...")
endif()
if(NOT JOBS)
  set(JOBS 2)
endif()
set(build ${SOURCE_DIR}/build/windows)
set(environment ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
                --unset=SOURCE_DATE_EPOCH)
execute_process(COMMAND ${environment} ${CMAKE_COMMAND} --preset windows
                WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${environment} ${CMAKE_COMMAND} --build --preset windows -j ${JOBS}
                WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${build}/CMakeCache.txt version REGEX "^KOLVANE_PACKAGE_VERSION:INTERNAL=")
string(REGEX REPLACE "^[^=]*=" "" version "${version}")
file(GLOB zips ${build}/*-${version}-windows-x86_64.zip)
# None yet where the Windows build has not been packed before.
if(zips)
  file(REMOVE ${zips})
endif()

set(digests "")
set(kept ${build}/zip-check)
file(REMOVE_RECURSE ${kept})
# EST5 is a POSIX zone five hours west, which needs no time zone database.
# CMake sets no umask, so a shell sets it for cpack.
foreach(packing UTC0,022 EST5,077 UTC0,000)
  string(REPLACE "," ";" packing "${packing}")
  list(GET packing 0 zone)
  list(GET packing 1 mask)
  execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 2)
  execute_process(COMMAND sh -c "umask ${mask} && exec \"$@\"" sh ${environment} TZ=${zone} cpack --preset windows
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB zip ${build}/*-${version}-windows-x86_64.zip)
  list(LENGTH zip count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack --preset windows made '${zip}', not one zip")
  endif()
  file(SHA256 ${zip} digest)
  message(STATUS "${digest}  ${zip}, packed with TZ=${zone} and umask ${mask}")
  list(APPEND digests ${digest})
  list(LENGTH digests packed)
  file(MAKE_DIRECTORY ${kept})
  file(COPY_FILE ${zip} ${kept}/${packed}.zip)
endforeach()
list(REMOVE_DUPLICATES digests)
list(LENGTH digests different)
if(NOT different EQUAL 1)
  message(FATAL_ERROR "Three packings of one Windows build differ: compare ${kept}/1.zip, 2.zip and 3.zip "
                      "with diffoscope or zipinfo -v")
endif()
message(STATUS "Three packings of the Windows build, in two time zones and under three umasks, give the same zip")
