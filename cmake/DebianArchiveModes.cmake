# SPDX-License-Identifier: MIT
# cpack runs this (CPACK_POST_BUILD_SCRIPTS) once it has written the .deb,
# an ar archive of debian-binary, control.tar.gz and data.tar.gz. cpack gives
# each member the mode its file had on disk, which the builder's umask made
# (rw------- under 077, rw-rw-rw- under 000). Here each member's header
# gets 100644, as dpkg-deb writes it, in place: the mode is an 8-byte text
# field of the member's 60-byte header, and nothing else changes.
set(mode_text ${CPACK_TOPLEVEL_DIRECTORY}/ar-member-mode)
file(WRITE ${mode_text} "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  file(READ ${deb} magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "DebianArchiveModes.cmake: ${deb} is not an ar archive")
  endif()
  file(SIZE ${deb} archive_size)
  set(offset 8)
  while(offset LESS archive_size)
    file(READ ${deb} header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(SUBSTRING "${header}" 58 2 header_end)
    string(STRIP "${member_size}" member_size)
    if(NOT header_end STREQUAL "`\n" OR NOT member_size MATCHES "^[0-9]+$")
      message(FATAL_ERROR "DebianArchiveModes.cmake: no ar member header at byte ${offset} of ${deb}")
    endif()
    math(EXPR mode_offset "${offset} + 40")
    execute_process(COMMAND dd of=${deb} bs=1 seek=${mode_offset} conv=notrunc status=none
                    INPUT_FILE ${mode_text} COMMAND_ERROR_IS_FATAL ANY)
    # Members start on even offsets.
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
file(REMOVE ${mode_text})
