# SPDX-License-Identifier: MIT
# The source tarball is a way in of its own: built from it, without git and
# with nothing set in the environment, the Debian package is the same bytes
# as the checkout's, and the tarball made again from the unpacked tree is the
# same bytes as the one made from the checkout.
#
#   cmake -D SOURCE_DIR=<checkout> -D NAME=kolvane-<version> [-D JOBS=<n>]
#         -P cmake/dist/CheckTarball.cmake
#
# The checkout's package is built by the package workflow in build/package,
# with DEBFULLNAME and DEBEMAIL set to someone else, who must not show. The
# tarball is unpacked into a fresh folder outside the checkout, where no git
# repository can be found, and built there with DEBFULLNAME, DEBEMAIL and
# SOURCE_DATE_EPOCH unset. The folder is removed when the check passes and
# kept for a look when it fails.
foreach(variable SOURCE_DIR NAME)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "CheckTarball.cmake needs -D${variable}=...")
  endif()
endforeach()
if(NOT JOBS)
  set(JOBS 2)
endif()

set(temporary /tmp)
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temporary "$ENV{TMPDIR}")
endif()
string(RANDOM LENGTH 10 suffix)
set(work ${temporary}/kolvane-tarball-${suffix})
file(MAKE_DIRECTORY ${work})
message(STATUS "Working in ${work}")

# run(<log name> <directory> <environment>... COMMAND <word>...): runs the
# command with the environment changed, its output in <work>/<log name>.log,
# and fails with that log's end when the command fails.
function(run log directory)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "COMMAND")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS --unset=MFLAGS --unset=MAKELEVEL
            CMAKE_BUILD_PARALLEL_LEVEL=${JOBS} ${arg_UNPARSED_ARGUMENTS} ${arg_COMMAND}
    WORKING_DIRECTORY ${directory}
    OUTPUT_FILE ${work}/${log}.log ERROR_FILE ${work}/${log}.log
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(STRINGS ${work}/${log}.log lines)
    list(LENGTH lines count)
    if(count GREATER 40)
      math(EXPR first "${count} - 40")
      list(SUBLIST lines ${first} 40 lines)
    endif()
    list(JOIN lines "\n" tail)
    message(FATAL_ERROR "${tail}\n'${arg_COMMAND}' in ${directory} failed; its log is ${work}/${log}.log")
  endif()
endfunction()

set(someone_else DEBFULLNAME=Someone\ Else DEBEMAIL=someone@else.example)
set(nobody --unset=DEBFULLNAME --unset=DEBEMAIL --unset=SOURCE_DATE_EPOCH)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "^([^-]+)-(.*)$" "\\1_\\2" deb_stem "${NAME}")
set(deb ${deb_stem}_${arch}.deb)

# The checkout: its tarball and its package.
run(checkout-tarball ${SOURCE_DIR} --unset=SOURCE_DATE_EPOCH
    COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${SOURCE_DIR} -D NAME=${NAME}
            -D OUTPUT=${work}/checkout/${NAME}.tar.gz -P ${CMAKE_CURRENT_LIST_DIR}/SourceTarball.cmake)
file(REMOVE ${SOURCE_DIR}/build/package/${deb})
run(checkout-package ${SOURCE_DIR} ${someone_else} --unset=SOURCE_DATE_EPOCH
    COMMAND ${CMAKE_COMMAND} --workflow --preset package)

# The tarball, unpacked and built where nothing of the checkout is.
# Every entry is the release's: owned by 0:0, 0644 or 0755, dated midnight
# UTC of CHANGELOG.md's newest release.
include(${CMAKE_CURRENT_LIST_DIR}/../Changelog.cmake)
kolvane_changelog_releases(${SOURCE_DIR}/CHANGELOG.md releases)
list(GET releases 0 newest)
string(REGEX REPLACE "^.*[|]" "" date "${newest}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 tar --list --verbose --numeric-owner --full-time
                        --file=${work}/checkout/${NAME}.tar.gz
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" listing "${listing}")
# The folder's name as a pattern, its "." and "+" (1.0.0+dev) as themselves.
string(REGEX REPLACE "([.+])" "[\\1]" name_pattern "${NAME}")
foreach(line IN LISTS listing)
  if(NOT line MATCHES "^-(rw-r--r--|rwxr-xr-x) 0/0 +[0-9]+ ${date} 00:00:00 ${name_pattern}/.+$")
    message(FATAL_ERROR "The tarball's entry is not 0:0, 0644 or 0755, dated ${date}: ${line}")
  endif()
endforeach()

# Unpacked with the time of unpacking as every file's time, as by a tool
# that does not keep the tarball's, so that the tree's times differ from the
# checkout's.
file(MAKE_DIRECTORY ${work}/unpacked)
run(unpack ${work}/unpacked COMMAND ${CMAKE_COMMAND} -E tar xzf ${work}/checkout/${NAME}.tar.gz --touch)
set(tree ${work}/unpacked/${NAME})
file(GLOB top RELATIVE ${work}/unpacked ${work}/unpacked/*)
if(NOT top STREQUAL NAME)
  message(FATAL_ERROR "The tarball unpacks into '${top}', not one folder ${NAME}")
endif()
foreach(left_out .git build)
  if(EXISTS ${tree}/${left_out})
    message(FATAL_ERROR "The tarball holds ${NAME}/${left_out}")
  endif()
endforeach()
# Only the package: its unit tests run on the checkout's own build (the
# package.deb test), and building them here again would double this check's
# time for no other bytes.
run(tarball-configure ${tree} ${nobody} COMMAND ${CMAKE_COMMAND} --preset package -DKOLVANE_BUILD_TESTS=OFF)
run(tarball-build ${tree} ${nobody} COMMAND ${CMAKE_COMMAND} --build --preset package)
run(tarball-package ${tree} ${nobody} COMMAND ${CMAKE_CPACK_COMMAND} --preset package)
run(tarball-tarball ${tree} ${nobody}
    COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${tree} -D NAME=${NAME}
            -D OUTPUT=${work}/again/${NAME}.tar.gz -P ${CMAKE_CURRENT_LIST_DIR}/SourceTarball.cmake)

set(failures "")
foreach(pair "${SOURCE_DIR}/build/package/${deb}|${tree}/build/package/${deb}"
             "${work}/checkout/${NAME}.tar.gz|${work}/again/${NAME}.tar.gz")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from_checkout)
  list(GET pair 1 from_tarball)
  file(SHA256 ${from_checkout} checkout_digest)
  file(SHA256 ${from_tarball} tarball_digest)
  message(STATUS "${checkout_digest}  ${from_checkout}")
  message(STATUS "${tarball_digest}  ${from_tarball}")
  if(NOT checkout_digest STREQUAL tarball_digest)
    list(APPEND failures "${from_checkout} and ${from_tarball} differ")
  endif()
endforeach()
if(failures)
  list(JOIN failures "; " failures)
  message(FATAL_ERROR "Built from the tarball, the release is not the checkout's: ${failures}. "
                      "Compare them with diffoscope; the folder ${work} is kept")
endif()
file(REMOVE_RECURSE ${work})
message(STATUS "The tarball's package and tarball are the checkout's, byte for byte")
