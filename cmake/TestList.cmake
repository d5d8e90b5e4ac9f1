# Run by CTest (see TestDiscovery.cmake) with _program, _workdir and
# _timeout set: one test per line of --gtest_list_tests.
if(NOT EXISTS "${_program}")
  add_test(NOT_BUILT "${_program}")
  return()
endif()
execute_process(COMMAND "${_program}" --gtest_list_tests
  WORKING_DIRECTORY "${_workdir}" TIMEOUT 120
  OUTPUT_VARIABLE _out ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${_program} failed (${_rc}):\n${_out}${_err}")
endif()
# Brackets and semicolons would change how CMake splits the lines (printed
# parameter values may hold them); they only ever occur in the comments.
string(REPLACE "[" "<" _out "${_out}")
string(REPLACE "]" ">" _out "${_out}")
string(REPLACE ";" "," _out "${_out}")
string(REPLACE "\n" ";" _lines "${_out}")
set(_suite "")
foreach(_line IN LISTS _lines)
  string(REGEX REPLACE " *#.*" "" _line "${_line}")
  if(_line MATCHES "^([^ ].*)\\.$")
    set(_suite "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^  (.+)$" AND _suite)
    set(_name "${_suite}.${CMAKE_MATCH_1}")
    add_test("${_name}" "${_program}" "--gtest_filter=${_name}" --gtest_also_run_disabled_tests)
    set_tests_properties("${_name}" PROPERTIES
      SKIP_RETURN_CODE 77 TIMEOUT ${_timeout} WORKING_DIRECTORY "${_workdir}")
    if(_name MATCHES "(^|\\.)DISABLED_")
      set_tests_properties("${_name}" PROPERTIES DISABLED TRUE)
    endif()
  endif()
endforeach()
