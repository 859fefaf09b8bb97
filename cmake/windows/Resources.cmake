# SPDX-License-Identifier: MIT
# Embeds the icon and the version information into kolvane.exe. The icon is
# made from the same PNGs as the Linux desktop's icons (packaging/icons/),
# with icotool; Windows Vista and later take the 256-pixel one as PNG inside
# the .ico, the smaller ones as bitmaps.
find_program(KOLVANE_ICOTOOL icotool REQUIRED)

set(KOLVANE_ICON ${CMAKE_CURRENT_BINARY_DIR}/kolvane.ico)
set(KOLVANE_ICON_SOURCES ${PROJECT_SOURCE_DIR}/packaging/icons/kolvane-48.png
                         ${PROJECT_SOURCE_DIR}/packaging/icons/kolvane-128.png)
set(KOLVANE_ICON_RAW ${PROJECT_SOURCE_DIR}/packaging/icons/kolvane-256.png)
add_custom_command(
  OUTPUT ${KOLVANE_ICON}
  COMMAND ${KOLVANE_ICOTOOL} --create --output=${KOLVANE_ICON} ${KOLVANE_ICON_SOURCES}
          --raw=${KOLVANE_ICON_RAW}
  DEPENDS ${KOLVANE_ICON_SOURCES} ${KOLVANE_ICON_RAW}
  COMMENT "Making kolvane.ico from the PNG icons"
  VERBATIM)

configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kolvane.rc.in
               ${CMAKE_CURRENT_BINARY_DIR}/kolvane.rc @ONLY)
# windres reads the icon while it compiles the resource script.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kolvane.rc PROPERTIES OBJECT_DEPENDS
                                                                              ${KOLVANE_ICON})
target_sources(kolvane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kolvane.rc)
