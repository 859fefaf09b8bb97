# SPDX-License-Identifier: MIT
# Tests leave the user's home alone. What the programs they start keep
# between runs, Mesa's shader cache, a window manager's or GTK's settings, a
# browser's profile, goes into one folder of the build tree instead: the
# tests run with HOME, the XDG base folders and Mesa's own cache setting
# there (ENVIRONMENT_MODIFICATION, so that it adds to what else a test sets).
# Mesa's setting is named too, since a user's comes before XDG_CACHE_HOME.
# The browser tests keep a fresh folder for each browser (tests/web), Wine
# its own (tools/windows/wine.sh).
set(KOLVANE_TEST_STATE_DIR ${CMAKE_BINARY_DIR}/test-state)

function(kolvane_test_state_environment out)
  set(folder ${KOLVANE_TEST_STATE_DIR})
  foreach(sub home cache config data state)
    file(MAKE_DIRECTORY ${folder}/${sub})
  endforeach()
  set(${out}
      "HOME=set:${folder}/home" "XDG_CACHE_HOME=set:${folder}/cache" "XDG_CONFIG_HOME=set:${folder}/config"
      "XDG_DATA_HOME=set:${folder}/data" "XDG_STATE_HOME=set:${folder}/state"
      "MESA_SHADER_CACHE_DIR=set:${folder}/cache"
      PARENT_SCOPE)
endfunction()

# kolvane_keep_test_state(<test>...): these tests of this folder.
function(kolvane_keep_test_state)
  kolvane_test_state_environment(environment)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION ${environment})
endfunction()

# kolvane_keep_discovered_test_state(<target>...): every test that
# gtest_discover_tests finds in these targets, called after it. The tests
# are known only when ctest reads the folder's test files, and a list cannot
# pass through gtest_discover_tests' PROPERTIES; so this adds a file of its
# own that ctest reads after the discovered tests' files.
function(kolvane_keep_discovered_test_state)
  kolvane_test_state_environment(environment)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/keep_test_state.cmake)
  set(lists "")
  foreach(target IN LISTS ARGN)
    string(APPEND lists " \${${target}_TESTS}")
  endforeach()
  file(CONFIGURE OUTPUT ${script} CONTENT "foreach(test IN ITEMS${lists})
  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT_MODIFICATION [==[${environment}]==])
endforeach()
" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
