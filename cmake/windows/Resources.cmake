# SPDX-License-Identifier: MIT
# Embeds the icon, the version information and the application manifest
# (packaging/windows/kolvane.exe.manifest) into kolvane.exe. The icon is
# made with icotool from the same PNGs as the Linux desktop's icons
# (packaging/icons/), in the sizes Windows shows: 16 to 64 pixels as bitmaps,
# and 256 as PNG inside the .ico, which Windows Vista and later read.
find_program(KOLVANE_ICOTOOL icotool REQUIRED)

set(KOLVANE_ICON ${CMAKE_CURRENT_BINARY_DIR}/kolvane.ico)
set(KOLVANE_ICON_SOURCES)
foreach(size 16 24 32 48 64)
  list(APPEND KOLVANE_ICON_SOURCES ${PROJECT_SOURCE_DIR}/packaging/icons/kolvane-${size}.png)
endforeach()
set(KOLVANE_ICON_RAW ${PROJECT_SOURCE_DIR}/packaging/icons/kolvane-256.png)
add_custom_command(
  OUTPUT ${KOLVANE_ICON}
  COMMAND ${KOLVANE_ICOTOOL} --create --output=${KOLVANE_ICON} ${KOLVANE_ICON_SOURCES}
          --raw=${KOLVANE_ICON_RAW}
  DEPENDS ${KOLVANE_ICON_SOURCES} ${KOLVANE_ICON_RAW}
  COMMENT "Making kolvane.ico from the PNG icons"
  VERBATIM)

set(KOLVANE_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/kolvane.exe.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/kolvane.rc.in
               ${CMAKE_CURRENT_BINARY_DIR}/kolvane.rc @ONLY)
# windres reads the icon and the manifest while it compiles the resource script.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kolvane.rc PROPERTIES OBJECT_DEPENDS
                                                                              "${KOLVANE_ICON};${KOLVANE_MANIFEST}")
target_sources(kolvane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kolvane.rc)
