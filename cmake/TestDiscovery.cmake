# morvelith_discover_tests(<target> [TIMEOUT <seconds>])
#
# Registers every GoogleTest test of <target> as a CTest test of its own,
# listed by running the program with --gtest_list_tests when CTest starts.
#
# In place of gtest_discover_tests, which marks a test skipped whenever its
# output contains "[  SKIPPED ]", even when the test failed (the skip
# expression wins over the exit code and cannot be taken off again): here a
# test is skipped only by exit code 77, which the test main returns when
# GTEST_SKIP skipped what ran and nothing failed.
set(_MORVELITH_TEST_LIST_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TestList.cmake")

function(morvelith_discover_tests target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1500)
  endif()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(_program [==[$<TARGET_FILE:${target}>]==])
set(_workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(_timeout ${ARG_TIMEOUT})
include([==[${_MORVELITH_TEST_LIST_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
