# SPDX-License-Identifier: MIT
# Writes CHANGELOG.md in the form of a Debian changelog, for the package's
# usr/share/doc/<package>/changelog.gz. Run at build time:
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

# Lines before the first release, the Unreleased changes among them, belong
# to no release and stay out.
foreach(line IN LISTS lines)
  string(REPLACE "@semicolon@" ";" line "${line}")
  if(line MATCHES "^## ([^ ]+) - ([0-9-]+)$")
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
