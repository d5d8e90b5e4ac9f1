# The game's sounds are synthesised at build time by tools/synth into
# ${MORVELITH_GENERATED_DIR}/Sounds/<name>.wav; the resource loader adds
# that folder as a search root.
set(MORVELITH_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
add_compile_definitions(MORVELITH_GENERATED_DIR="${MORVELITH_GENERATED_DIR}")

# Must match the table in tools/synth/main.cpp.
set(MORVELITH_SOUNDS
  按钮 setting_click openPanel 星星出现动画 item_click ui_ButtonDefault
  coin1 coin get_coins Props_random Props_changeColor
  effect_great effect_excellent effect_amazing end 达到目标分 stageClear item_metoer
  clickButton getReward redWheelitem redComing 背景)

file(GLOB SYNTH_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/synth/*.cpp")
add_executable(synth ${SYNTH_SOURCES})

set(_sound_files "")
foreach(name IN LISTS MORVELITH_SOUNDS)
  list(APPEND _sound_files "${MORVELITH_GENERATED_DIR}/Sounds/${name}.wav")
endforeach()

add_custom_command(
  OUTPUT ${_sound_files}
  COMMAND synth "${MORVELITH_GENERATED_DIR}/Sounds"
  DEPENDS synth
  COMMENT "Synthesising sounds"
  VERBATIM)
add_custom_target(sounds ALL DEPENDS ${_sound_files})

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
