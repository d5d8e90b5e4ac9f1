# Layers enforced by the build.
#
# A layer is a set of source folders with the layers it may use. Every
# target compiles with the source root on its include path, so includes are
# written from it ("engine/ui/Button.h") and compiler messages name the
# source files. What a layer may include is checked by the build step
# `layer_check` (cmake/CheckLayers.cmake): it reads the includes of every
# file of every layer, headers that no source of their own layer includes
# among them, against the graph declared here, and fails the build on an
# include of a layer that is not used, directly or through others, and on
# SDL headers outside the layers marked SDL. It also fails while
# docs/layers.md, the table printed from the declarations, is out of date.
#
#   morvelith_module(<name> DIRS <dir>... DOC <text> [USES <layer>...] [SDL]
#                    [PUBLIC_LIBS <lib>...] [PRIVATE_LIBS <lib>...])
#     a library layer: one STATIC library of the *.cpp files of its folders
#     (an INTERFACE library while it has none). USES names layers declared
#     above it; DOC is its line in the table (no ';'). It links the
#     libraries it uses whole, so a program that links it (morvelith_link)
#     gets every object of it and of everything below: the static
#     registrations (components, host classes, reset hooks, systems) hold.
#   morvelith_layer(<name> DIRS <dir>... DOC <text> [USES <layer>...])
#     a layer whose targets are made elsewhere (programs); only its
#     includes are looked after here.
#   morvelith_finish_layers()
#     after all declarations: makes the libraries, the check and the
#     table.
#   morvelith_link(<target> <module>...)
#     links existing modules whole into <target>.
#   morvelith_link_layer(<target> <layer>)
#     links the modules a layer uses into <target>, a program of its own.
#   morvelith_link_included(<target> <file>...)
#     links the modules whose headers those files include, following the
#     includes of headers under tests/ (a program made of a few test files).
#
# A folder inside another layer's folder belongs to the outer layer unless
# it has a line of its own. A layer whose folders do not exist yet is
# skipped (the planned ones), and so are the layers it uses that do not
# exist.

set(MORVELITH_LAYER_TABLE "${CMAKE_SOURCE_DIR}/docs/layers.md")
include("${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake")

function(_morvelith_declare kind name)
  cmake_parse_arguments(L "SDL" "DOC" "DIRS;USES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT L_DIRS)
    message(FATAL_ERROR "layer ${name}: no DIRS")
  endif()
  if(NOT L_DOC)
    message(FATAL_ERROR "layer ${name}: no DOC (its purpose, one line of docs/layers.md)")
  endif()
  if(L_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "layer ${name}: unknown arguments ${L_UNPARSED_ARGUMENTS} (a ';' in DOC splits it)")
  endif()
  get_property(all GLOBAL PROPERTY MORVELITH_LAYERS)
  if(name IN_LIST all)
    message(FATAL_ERROR "layer ${name} declared twice")
  endif()
  # Bottom-up: what a layer uses is declared above it (so the order of
  # declaration is an order of linking, and the graph has no cycle).
  foreach(u IN LISTS L_USES)
    if(NOT u IN_LIST all)
      message(FATAL_ERROR "layer ${name} uses ${u}, which is not declared above it")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY MORVELITH_LAYERS ${name})
  foreach(p KIND DIRS USES SDL DOC PUBLIC_LIBS PRIVATE_LIBS)
    set(v "${L_${p}}")
    if(p STREQUAL "KIND")
      set(v ${kind})
    endif()
    set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_${p} "${v}")
  endforeach()
endfunction()

macro(morvelith_module name)
  _morvelith_declare(module ${name} ${ARGN})
endmacro()

macro(morvelith_layer name)
  _morvelith_declare(layer ${name} ${ARGN})
endmacro()

# The layers in the transitive closure of `name` (itself first), through
# existing layers only.
function(_morvelith_closure name out)
  set(seen ${name})
  set(todo ${name})
  while(todo)
    list(POP_FRONT todo cur)
    get_property(uses GLOBAL PROPERTY MORVELITH_LAYER_${cur}_USES)
    foreach(u IN LISTS uses)
      get_property(exists GLOBAL PROPERTY MORVELITH_LAYER_${u}_EXISTS)
      if(exists AND NOT u IN_LIST seen)
        list(APPEND seen ${u})
        list(APPEND todo ${u})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The files of a layer matching the patterns (e.g. *.cpp), relative to the
# source root, without the folders of other layers inside its own.
function(_morvelith_layer_files name out)
  get_property(dirs GLOBAL PROPERTY MORVELITH_LAYER_${name}_DIRS)
  get_property(skip GLOBAL PROPERTY MORVELITH_LAYER_${name}_SKIP)
  set(files "")
  foreach(d IN LISTS dirs)
    set(globs "")
    foreach(p IN LISTS ARGN)
      list(APPEND globs "${CMAKE_SOURCE_DIR}/${d}/${p}")
    endforeach()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}" ${globs})
    list(APPEND files ${found})
  endforeach()
  foreach(s IN LISTS skip)
    list(FILTER files EXCLUDE REGEX "^${s}/")
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# docs/layers.md: one row per declared layer, in the order of declaration.
function(_morvelith_layer_table out)
  get_property(layers GLOBAL PROPERTY MORVELITH_LAYERS)
  set(t "# The layers\n\n")
  string(APPEND t
    "Printed by the build from the `morvelith_module(...)` and `morvelith_layer(...)` lines of\n"
    "`CMakeLists.txt` (`cmake --build build --target layer_table` writes it); the build fails while\n"
    "this file differs from them. Bottom-up: a library may include and link its own folders, those\n"
    "of the libraries it uses and, in turn, of what they use; nothing else. A folder inside another\n"
    "library's folder belongs to the outer library unless it has a row of its own. SDL headers only\n"
    "where the row says so. The test and benchmark programs may use every library.\n\n"
    "| layer | folders | uses | outside libraries | purpose |\n"
    "|---|---|---|---|---|\n")
  foreach(l IN LISTS layers)
    get_property(dirs GLOBAL PROPERTY MORVELITH_LAYER_${l}_DIRS)
    get_property(uses GLOBAL PROPERTY MORVELITH_LAYER_${l}_USES)
    get_property(sdl GLOBAL PROPERTY MORVELITH_LAYER_${l}_SDL)
    get_property(doc GLOBAL PROPERTY MORVELITH_LAYER_${l}_DOC)
    get_property(libs GLOBAL PROPERTY MORVELITH_LAYER_${l}_PUBLIC_LIBS)
    get_property(private GLOBAL PROPERTY MORVELITH_LAYER_${l}_PRIVATE_LIBS)
    list(APPEND libs ${private})
    list(TRANSFORM dirs PREPEND "`")
    list(TRANSFORM dirs APPEND "/`")
    list(JOIN dirs ", " dirs)
    list(TRANSFORM uses PREPEND "`")
    list(TRANSFORM uses APPEND "`")
    if(sdl)
      list(APPEND uses "SDL")
    endif()
    list(JOIN uses ", " uses)
    list(TRANSFORM libs REPLACE "^PkgConfig::" "")
    list(JOIN libs ", " libs)
    string(APPEND t "| `${l}` | ${dirs} | ${uses} | ${libs} | ${doc} |\n")
  endforeach()
  set(${out} "${t}" PARENT_SCOPE)
endfunction()

function(morvelith_finish_layers)
  get_property(layers GLOBAL PROPERTY MORVELITH_LAYERS)

  # Which layers exist.
  set(existing "")
  set(all_dirs "")
  foreach(l IN LISTS layers)
    get_property(dirs GLOBAL PROPERTY MORVELITH_LAYER_${l}_DIRS)
    set(present FALSE)
    foreach(d IN LISTS dirs)
      if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${d}")
        set(present TRUE)
      endif()
    endforeach()
    set_property(GLOBAL PROPERTY MORVELITH_LAYER_${l}_EXISTS ${present})
    if(present)
      list(APPEND existing ${l})
      list(APPEND all_dirs ${dirs})
    endif()
  endforeach()

  # Other layers' folders inside each layer's own.
  foreach(l IN LISTS existing)
    get_property(dirs GLOBAL PROPERTY MORVELITH_LAYER_${l}_DIRS)
    set(skip "")
    foreach(other IN LISTS existing)
      if(other STREQUAL l)
        continue()
      endif()
      get_property(odirs GLOBAL PROPERTY MORVELITH_LAYER_${other}_DIRS)
      foreach(od IN LISTS odirs)
        foreach(d IN LISTS dirs)
          string(FIND "${od}" "${d}/" at)
          if(at EQUAL 0 AND IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${od}")
            list(APPEND skip ${od})
          endif()
        endforeach()
      endforeach()
    endforeach()
    set_property(GLOBAL PROPERTY MORVELITH_LAYER_${l}_SKIP ${skip})
  endforeach()

  # Every source of engine/, game/ and app/ belongs to a layer (a new
  # folder needs its line, else it would silently not be built).
  file(GLOB_RECURSE loose CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
    "${CMAKE_SOURCE_DIR}/engine/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/app/*.cpp")
  foreach(d IN LISTS all_dirs)
    list(FILTER loose EXCLUDE REGEX "^${d}/")
  endforeach()
  if(loose)
    list(JOIN loose "\n  " text)
    message(FATAL_ERROR "layers: sources in no layer (declare their folder in CMakeLists.txt):\n  ${text}")
  endif()

  # The libraries, and the graph the check reads.
  set(modules "")
  set(graph "# Written by CMake (cmake/Layers.cmake) for cmake/CheckLayers.cmake.\n")
  string(APPEND graph "set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\nset(LAYERS ${existing})\n")
  set(scanned "")
  foreach(l IN LISTS existing)
    get_property(kind GLOBAL PROPERTY MORVELITH_LAYER_${l}_KIND)
    get_property(dirs GLOBAL PROPERTY MORVELITH_LAYER_${l}_DIRS)
    get_property(uses GLOBAL PROPERTY MORVELITH_LAYER_${l}_USES)
    get_property(sdl GLOBAL PROPERTY MORVELITH_LAYER_${l}_SDL)
    set(present_uses "")
    foreach(u IN LISTS uses)
      get_property(e GLOBAL PROPERTY MORVELITH_LAYER_${u}_EXISTS)
      if(e)
        list(APPEND present_uses ${u})
      endif()
    endforeach()
    _morvelith_closure(${l} closure)

    _morvelith_layer_files(${l} files *.h *.hpp *.cpp *.c)
    list(FILTER files EXCLUDE REGEX "_test\\.cpp$")
    list(TRANSFORM files PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE abs)
    list(APPEND scanned ${abs})
    string(APPEND graph "set(${l}_DIRS ${dirs})\nset(${l}_USES ${present_uses})\n"
      "set(${l}_ALLOWED ${closure})\nset(${l}_SDL ${sdl})\nset(${l}_FILES ${files})\n")

    if(NOT kind STREQUAL "module")
      continue()
    endif()
    list(APPEND modules ${l})
    _morvelith_layer_files(${l} sources *.cpp)
    list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
    list(TRANSFORM sources PREPEND "${CMAKE_SOURCE_DIR}/")
    get_property(public_libs GLOBAL PROPERTY MORVELITH_LAYER_${l}_PUBLIC_LIBS)
    get_property(private_libs GLOBAL PROPERTY MORVELITH_LAYER_${l}_PRIVATE_LIBS)
    list(TRANSFORM present_uses REPLACE "(.+)" "$<LINK_LIBRARY:WHOLE_ARCHIVE,\\1>" OUTPUT_VARIABLE whole)
    if(sources)
      add_library(${l} STATIC ${sources})
      target_link_libraries(${l} PUBLIC ${whole} ${public_libs} PRIVATE ${private_libs})
      add_dependencies(${l} layer_check)
    else()
      add_library(${l} INTERFACE)
      target_link_libraries(${l} INTERFACE ${whole} ${public_libs} ${private_libs})
    endif()
    set_property(GLOBAL PROPERTY MORVELITH_LAYER_${l}_TARGET ${l})
  endforeach()
  set(MORVELITH_MODULES ${modules} PARENT_SCOPE)
  string(APPEND graph "set(MODULES ${modules})\n")

  # The table, printed at every configure (written only when it changed).
  _morvelith_layer_table(table)
  set(printed "${CMAKE_BINARY_DIR}/layers.md")
  file(WRITE "${printed}.new" "${table}")
  configure_file("${printed}.new" "${printed}" COPYONLY)
  add_custom_target(layer_table
    COMMAND ${CMAKE_COMMAND} -E copy "${printed}" "${MORVELITH_LAYER_TABLE}"
    COMMENT "Writing docs/layers.md from the layer declarations"
    VERBATIM)

  # The check, a build step: again when a file or the table changes.
  set(graph_file "${CMAKE_BINARY_DIR}/layer-graph.cmake")
  file(WRITE "${graph_file}.new" "${graph}")
  configure_file("${graph_file}.new" "${graph_file}" COPYONLY)
  set(stamp "${CMAKE_BINARY_DIR}/layer-check.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${graph_file} -DSTAMP=${stamp}
      -DPRINTED=${printed} -DCOMMITTED=${MORVELITH_LAYER_TABLE}
      -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    DEPENDS ${scanned} "${graph_file}" "${printed}" "${MORVELITH_LAYER_TABLE}"
      "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMENT "Checking the includes of every layer and docs/layers.md"
    VERBATIM)
  add_custom_target(layer_check ALL DEPENDS "${stamp}")
endfunction()

# Each module once, users before what they use (the reverse order of
# declaration), so that the linker meets every archive only once: an
# archive linked whole twice would define its symbols twice.
function(morvelith_link target)
  set(closure "")
  foreach(m IN LISTS ARGN)
    get_property(kind GLOBAL PROPERTY MORVELITH_LAYER_${m}_KIND)
    if(NOT kind STREQUAL "module")
      message(FATAL_ERROR "morvelith_link(${target}): ${m} is not a declared library")
    endif()
    get_property(exists GLOBAL PROPERTY MORVELITH_LAYER_${m}_EXISTS)
    if(exists)
      _morvelith_closure(${m} c)
      list(APPEND closure ${c})
    endif()
  endforeach()
  get_property(layers GLOBAL PROPERTY MORVELITH_LAYERS)
  list(REVERSE layers)
  foreach(m IN LISTS layers)
    if(m IN_LIST closure)
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${m}>")
    endif()
  endforeach()
endfunction()

# Links into <target> the libraries the layer <layer> uses.
function(morvelith_link_layer target layer)
  get_property(uses GLOBAL PROPERTY MORVELITH_LAYER_${layer}_USES)
  morvelith_link(${target} ${uses})
endfunction()

function(morvelith_link_included target)
  morvelith_read_graph("${CMAKE_BINARY_DIR}/layer-graph.cmake")
  set(todo ${ARGN})
  set(seen "")
  set(needed "")
  while(todo)
    list(POP_FRONT todo f)
    if(f IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${f})
    morvelith_quoted_includes("${f}" includes)
    foreach(inc IN LISTS includes)
      if(inc MATCHES "^tests/" AND EXISTS "${CMAKE_SOURCE_DIR}/${inc}")
        list(APPEND todo "${CMAKE_SOURCE_DIR}/${inc}")
        continue()
      endif()
      morvelith_owner_of("${inc}" owner)
      if(owner IN_LIST MODULES AND NOT owner IN_LIST needed)
        list(APPEND needed ${owner})
      endif()
    endforeach()
  endwhile()
  morvelith_link(${target} ${needed})
endfunction()

# Proves the check at configure time: a file of `layer` that includes
# `header` must pass it and compile (EXPECT OK), or be refused by it with
# the file's own path in the message (EXPECT REFUSED).
function(morvelith_probe_include layer header expect)
  set(probe "${CMAKE_BINARY_DIR}/layer-probe/${layer}.cpp")
  file(WRITE "${probe}" "#include ${header}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_BINARY_DIR}/layer-graph.cmake
      -DPROBE_LAYER=${layer} -DPROBE_FILE=${probe} -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "OK")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "layers: ${layer} may not include ${header}, which it may use:\n${err}")
    endif()
    execute_process(
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${CMAKE_SOURCE_DIR} "${probe}"
      RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "layers: ${header} does not compile from the source root:\n${err}")
    endif()
  elseif(expect STREQUAL "REFUSED")
    if(rc EQUAL 0)
      message(FATAL_ERROR "layers: ${layer} may include ${header}, which it may not use")
    endif()
    string(FIND "${err}" "${probe}:1: error:" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "layers: the probe of ${header} in ${layer} failed otherwise:\n${err}")
    endif()
  else()
    message(FATAL_ERROR "morvelith_probe_include: EXPECT is OK or REFUSED, not ${expect}")
  endif()
endfunction()
