# Build step (cmake -P): every quoted include of every file of a layer must
# name a file of that layer or of one it may use, and SDL headers are taken
# only by the layers marked SDL. The include trees make a source fail to
# compile already; this also covers headers that no source of their own
# layer includes. GRAPH is the file cmake/Layers.cmake writes; STAMP is
# touched when everything holds.
cmake_minimum_required(VERSION 3.25)
include("${GRAPH}")

foreach(l IN LISTS LAYERS)
  foreach(d IN LISTS ${l}_DIRS)
    set("OWNER_${d}" ${l})
  endforeach()
endforeach()

set(problems "")
foreach(l IN LISTS LAYERS)
  foreach(f IN LISTS ${l}_FILES)
    file(STRINGS "${SOURCE_DIR}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<(SDL[^>]*|librsvg/[^>]*)>")
        if(NOT ${l}_SDL)
          list(APPEND problems "${f}: includes <${CMAKE_MATCH_1}>: SDL stays in the engine's backends (render, audio, platform)")
        endif()
        continue()
      endif()
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(inc "${CMAKE_MATCH_1}")
      # Same-folder includes ("Dsp.h") stay inside the folder.
      if(NOT inc MATCHES "/")
        continue()
      endif()
      if(inc MATCHES "(^|/)\\.\\./")
        list(APPEND problems "${f}: includes \"${inc}\": includes are written from the source root")
        continue()
      endif()
      # The innermost layer folder that holds it (engine/ui/demo before
      # engine/ui before engine).
      set(owner "")
      get_filename_component(d "${inc}" DIRECTORY)
      while(d AND NOT owner)
        if(DEFINED "OWNER_${d}")
          set(owner "${OWNER_${d}}")
        else()
          get_filename_component(d "${d}" DIRECTORY)
        endif()
      endwhile()
      if(NOT owner)
        list(APPEND problems "${f}: includes \"${inc}\", which belongs to no layer")
      elseif(NOT owner IN_LIST ${l}_ALLOWED)
        list(JOIN ${l}_ALLOWED ", " allowed)
        list(APPEND problems "${f} (${l}) includes ${inc} (${owner}); ${l} may use: ${allowed}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes across the layers (the graph is in CMakeLists.txt):\n  ${text}")
endif()
file(TOUCH "${STAMP}")
