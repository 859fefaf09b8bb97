# SPDX-License-Identifier: MIT
# The start-up probe of tools/measure/startup.sh: it starts a GLUT program,
# times it through X events and compares the window with this build's own
# render, so it links the program's image and render pass.
find_package(X11 REQUIRED COMPONENTS Xtst Xdamage)
add_executable(kolvane_startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
target_link_libraries(kolvane_startup_probe PRIVATE kolvane_image X11::X11 X11::Xtst X11::Xdamage)
