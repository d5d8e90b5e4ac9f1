# The game's sounds are synthesised at build time by tools/synth into
# ${MORVELITH_GENERATED_DIR}/Sounds/<name>.wav; the resource loader adds
# that folder as a search root. Which sounds there are is the synthesiser's
# own table (tools/synth/main.cpp): it writes all of them whenever it is
# rebuilt.
set(MORVELITH_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
add_compile_definitions(MORVELITH_GENERATED_DIR="${MORVELITH_GENERATED_DIR}")

file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/synth/*.cpp")
add_executable(synth ${SYNTH_SOURCES})

set(_sounds_stamp "${MORVELITH_GENERATED_DIR}/Sounds.stamp")
add_custom_command(
  OUTPUT "${_sounds_stamp}"
  COMMAND synth "${MORVELITH_GENERATED_DIR}/Sounds"
  COMMAND ${CMAKE_COMMAND} -E touch "${_sounds_stamp}"
  DEPENDS synth
  COMMENT "Synthesising sounds"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS "${_sounds_stamp}")

# The game and the tests read the generated files, so building either
# builds the sounds; both are defined later in the top file, hence the
# deferred call.
function(_morvelith_tests_need_sounds)
  foreach(t morvelith unit_tests)
    if(TARGET ${t})
      add_dependencies(${t} sounds)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL _morvelith_tests_need_sounds)
