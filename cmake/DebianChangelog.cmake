# SPDX-License-Identifier: MIT
# Writes CHANGELOG.md in the form of a Debian changelog, for the package's
# usr/share/doc/<package>/changelog.gz: an entry for each release and, above
# them, one for the Unreleased changes. Run at build time:
#
#   cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=kolvane
#         -DMAINTAINER="Name <address>" -P DebianChangelog.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Changelog.cmake)

foreach(variable INPUT OUTPUT PACKAGE MAINTAINER)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "DebianChangelog.cmake needs -D${variable}=...")
  endif()
endforeach()

# Validates the headings before anything is written.
kolvane_changelog_releases("${INPUT}" releases)
kolvane_changelog_unreleased("${INPUT}" unreleased)
kolvane_changelog_version("${INPUT}" version)
list(GET releases 0 newest)
string(REGEX REPLACE "^.*[|]" "" newest_date "${newest}")

# One list element a line; semicolons would split lines into elements, so
# they are carried through as a placeholder.
file(READ "${INPUT}" content)
string(REPLACE ";" "@semicolon@" content "${content}")
string(REPLACE "\n" ";" lines "${content}")
set(text "")
set(date "")
macro(close_entry)
  if(date)
    kolvane_rfc2822_date("${date}" stamp)
    string(APPEND text "\n -- ${MAINTAINER}  ${stamp}\n")
  endif()
endmacro()

# The Unreleased changes, if any, are the newest entry, under the version
# that the package carries, to the distribution UNRELEASED, as Debian's tools
# write an entry not yet released. They have no date of their own, and the
# clock is not read, so the entry is signed on the newest release's date.
# The lines above the first heading stay out.
foreach(line IN LISTS lines)
  string(REPLACE "@semicolon@" ";" line "${line}")
  if(line STREQUAL "## Unreleased")
    if(unreleased)
      string(APPEND text "${PACKAGE} (${version}) UNRELEASED; urgency=medium\n\n")
      set(date "${newest_date}")
    endif()
  elseif(line MATCHES "^## ([^ ]+) - ([0-9-]+)$")
    close_entry()
    if(text)
      string(APPEND text "\n")
    endif()
    string(APPEND text "${PACKAGE} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    set(date "${CMAKE_MATCH_2}")
  elseif(date AND line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(date AND line MATCHES "^  (.*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  elseif(date AND NOT line STREQUAL "")
    message(FATAL_ERROR "${INPUT}: '${line}' is neither a '- ' item nor its continuation")
  endif()
endforeach()
close_entry()

file(WRITE "${OUTPUT}" "${text}")
