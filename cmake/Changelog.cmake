# SPDX-License-Identifier: MIT
# Reads the releases out of CHANGELOG.md, whose entries are headed
# "## <version> - <YYYY-MM-DD>", newest first, each followed by a list of
# changes ("- " items, continued on lines indented by two spaces). Above them
# may stand "## Unreleased", the changes that no release has yet: it is no
# release, so it dates nothing; a build with such changes carries the newest
# release's version with "+dev" after it (kolvane_changelog_version).

# kolvane_changelog_releases(FILE OUT): OUT is the list of "<version>|<date>"
# of every release in FILE, newest first.
function(kolvane_changelog_releases file out)
  file(STRINGS "${file}" headings REGEX "^## ")
  set(releases "")
  set(first TRUE)
  foreach(heading IN LISTS headings)
    if(heading STREQUAL "## Unreleased")
      if(NOT first)
        message(FATAL_ERROR "${file}: '## Unreleased' must be the first heading, above every release")
      endif()
      set(first FALSE)
      continue()
    endif()
    set(first FALSE)
    if(NOT heading MATCHES "^## ([0-9][0-9A-Za-z.+~]*) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
      message(FATAL_ERROR "${file}: '${heading}' is not a '## <version> - <YYYY-MM-DD>' heading")
    endif()
    list(APPEND releases "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
  endforeach()
  if(NOT releases)
    message(FATAL_ERROR "${file} names no release")
  endif()
  set(${out} "${releases}" PARENT_SCOPE)
endfunction()

# kolvane_changelog_unreleased(FILE OUT): OUT is TRUE when FILE's
# "## Unreleased" heading has changes under it ("- " items), FALSE when it
# has none or there is no such heading, as in a release's CHANGELOG.md.
function(kolvane_changelog_unreleased file out)
  file(STRINGS "${file}" lines REGEX "^(## |- )")
  set(unreleased FALSE)
  set(inside FALSE)
  foreach(line IN LISTS lines)
    if(line STREQUAL "## Unreleased")
      set(inside TRUE)
    elseif(line MATCHES "^## ")
      break()
    elseif(inside)
      set(unreleased TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${unreleased} PARENT_SCOPE)
endfunction()

# kolvane_changelog_version(FILE OUT): the version that every package and
# download built from FILE's tree carries. A release's is exactly its
# version, FILE's newest release. With changes under "## Unreleased" it is
# that release's followed by "+dev" (1.0.0+dev): other than the release's,
# and between it and any later one, as dpkg and apt sort versions
# (1.0.0 < 1.0.0+dev < 1.0.1). It comes from FILE alone, never from git or
# the clock, so that every build of one commit, and of its source tarball,
# carries the same version.
function(kolvane_changelog_version file out)
  kolvane_changelog_releases("${file}" releases)
  list(GET releases 0 newest)
  string(REGEX REPLACE "[|].*$" "" version "${newest}")
  kolvane_changelog_unreleased("${file}" unreleased)
  if(unreleased)
    string(APPEND version "+dev")
  endif()
  set(${out} ${version} PARENT_SCOPE)
endfunction()

# kolvane_changelog_check_version(FILE VERSION): fails unless FILE's newest
# release is VERSION, so that a release cannot go out without its entry or
# under another entry's date.
function(kolvane_changelog_check_version file version)
  kolvane_changelog_releases("${file}" releases)
  list(GET releases 0 newest)
  string(REGEX REPLACE "[|].*$" "" newest_version "${newest}")
  if(NOT newest_version STREQUAL version)
    # The leading space keeps CMake from wrapping the line.
    message(FATAL_ERROR " ${file}'s newest release is ${newest_version}, but packaging/facts.cmake's "
                        "KOLVANE_VERSION is ${version}: give the release its '## ${version} - <YYYY-MM-DD>' entry")
  endif()
endfunction()

# kolvane_days_since_1970(DATE OUT): the days from 1970-01-01 to DATE, a
# YYYY-MM-DD date, by Howard Hinnant's days_from_civil, with March as the
# first month so that leap days fall at the end of the year.
function(kolvane_days_since_1970 date out)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "'${date}' is not a YYYY-MM-DD date")
  endif()
  set(year ${CMAKE_MATCH_1})
  set(month_text ${CMAKE_MATCH_2})
  set(day_text ${CMAKE_MATCH_3})
  # Leading zeros would make math() read the numbers as octal.
  string(REGEX REPLACE "^0" "" month "${month_text}")
  string(REGEX REPLACE "^0" "" day "${day_text}")
  if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
    message(FATAL_ERROR "'${date}' is not a date")
  endif()
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR shifted "${month} + 9")
  else()
    math(EXPR shifted "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${shifted} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# kolvane_rfc2822_date(DATE OUT): "2026-12-22" as "Tue, 22 Dec 2026 00:00:00 +0000",
# the form a Debian changelog's trailer line takes.
function(kolvane_rfc2822_date date out)
  kolvane_days_since_1970("${date}" days)
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" ignored "${date}")
  set(year ${CMAKE_MATCH_1})
  set(month_text ${CMAKE_MATCH_2})
  set(day_text ${CMAKE_MATCH_3})
  string(REGEX REPLACE "^0" "" month "${month_text}")
  # 1970-01-01 was a Thursday.
  math(EXPR weekday "(${days} + 4) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  set(${out} "${weekday_name}, ${day_text} ${month_name} ${year} 00:00:00 +0000"
      PARENT_SCOPE)
endfunction()

# kolvane_release_epoch(FILE OUT): the time stamp of every file in the
# release's artefacts, in seconds since 1970: SOURCE_DATE_EPOCH when the
# environment sets it (the reproducible-builds convention, which a packager
# uses to date a build of their own), else midnight UTC of the date of FILE's
# newest release, as Debian takes it from debian/changelog.
function(kolvane_release_epoch file out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of seconds")
    endif()
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  kolvane_changelog_releases("${file}" releases)
  list(GET releases 0 newest)
  string(REGEX REPLACE "^.*[|]" "" date "${newest}")
  kolvane_days_since_1970("${date}" days)
  math(EXPR epoch "${days} * 86400")
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
