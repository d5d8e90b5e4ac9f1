# Layers enforced by the build.
#
# A layer is a set of source folders with the layers it may use. Every
# layer gets an include tree of its own, build/layers/<layer>/, that holds
# links to its own folders only (a folder that holds another layer's folder
# is linked file by file, without that folder). A library layer compiles
# against its own tree and the trees of the layers it uses, transitively;
# the source root is not on its include path, so an include of anything
# else fails to compile. The build step `layer_includes` reads the includes
# of every file of every layer (headers that no source of their own layer
# includes among them) against the same graph, and takes SDL headers only
# in the layers marked SDL.
#
#   morvelith_module(<name> DIRS <dir>... [USES <layer>...] [SDL]
#                    [PUBLIC_LIBS <lib>...] [PRIVATE_LIBS <lib>...])
#     a library layer: one OBJECT library of the *.cpp files of its folders
#     (an INTERFACE library while it has none).
#   morvelith_layer(<name> DIRS <dir>... [USES <layer>...])
#     a layer whose targets are made elsewhere (programs); only its tree
#     and its includes are looked after here.
#   morvelith_finish_layers()
#     after all declarations: checks the graph, makes the trees and the
#     libraries, and the include check.
#
# A layer whose folders do not exist yet is skipped (the planned ones), and
# so are the layers it uses that do not exist.

set(MORVELITH_LAYER_DIR "${CMAKE_BINARY_DIR}/layers")

function(_morvelith_declare kind name)
  cmake_parse_arguments(L "SDL" "" "DIRS;USES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT L_DIRS)
    message(FATAL_ERROR "layer ${name}: no DIRS")
  endif()
  get_property(all GLOBAL PROPERTY MORVELITH_LAYERS)
  if(name IN_LIST all)
    message(FATAL_ERROR "layer ${name} declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY MORVELITH_LAYERS ${name})
  set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_KIND ${kind})
  set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_DIRS ${L_DIRS})
  set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_USES ${L_USES})
  set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_SDL ${L_SDL})
  set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_PUBLIC_LIBS ${L_PUBLIC_LIBS})
  set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_PRIVATE_LIBS ${L_PRIVATE_LIBS})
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

# Depth-first search for a cycle through `name`; `path` is the chain so far.
function(_morvelith_find_cycle name path)
  if(name IN_LIST path)
    list(APPEND path ${name})
    list(JOIN path " -> " chain)
    message(FATAL_ERROR "layers: cycle ${chain}")
  endif()
  get_property(done GLOBAL PROPERTY MORVELITH_LAYER_${name}_ACYCLIC)
  if(done)
    return()
  endif()
  list(APPEND path ${name})
  get_property(uses GLOBAL PROPERTY MORVELITH_LAYER_${name}_USES)
  foreach(u IN LISTS uses)
    _morvelith_find_cycle(${u} "${path}")
  endforeach()
  set_property(GLOBAL PROPERTY MORVELITH_LAYER_${name}_ACYCLIC TRUE)
endfunction()

# Links `rel` (a folder relative to the source root) into `tree`, leaving
# out the folders listed in `skip` (other layers' folders inside it).
function(_morvelith_link_folder tree rel skip)
  set(inside "")
  foreach(s IN LISTS skip)
    string(FIND "${s}" "${rel}/" at)
    if(at EQUAL 0)
      list(APPEND inside ${s})
    endif()
  endforeach()
  get_filename_component(parent "${tree}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT inside)
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${rel}" "${tree}/${rel}" SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY "${tree}/${rel}")
  # Entry by entry: a new file here makes CMake run again, and link it.
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}"
    "${CMAKE_SOURCE_DIR}/${rel}/*")
  foreach(e IN LISTS entries)
    if(e IN_LIST inside OR e MATCHES "\\.(cpp|c)$")
      continue()
    endif()
    set(holds FALSE)
    foreach(s IN LISTS inside)
      string(FIND "${s}" "${e}/" at)
      if(at EQUAL 0)
        set(holds TRUE)
      endif()
    endforeach()
    if(holds)
      _morvelith_link_folder("${tree}" "${e}" "${inside}")
    else()
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${e}" "${tree}/${e}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# The files of a layer matching `patterns` (e.g. *.cpp), relative to the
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

function(morvelith_finish_layers)
  get_property(layers GLOBAL PROPERTY MORVELITH_LAYERS)

  # Which layers exist, and every declared layer's uses are declared.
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
    get_property(uses GLOBAL PROPERTY MORVELITH_LAYER_${l}_USES)
    foreach(u IN LISTS uses)
      if(NOT u IN_LIST layers)
        message(FATAL_ERROR "layer ${l} uses ${u}, which is not declared")
      endif()
    endforeach()
  endforeach()
  foreach(l IN LISTS layers)
    _morvelith_find_cycle(${l} "")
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

  # The include trees, made afresh each time (links are removed, never
  # followed).
  file(REMOVE_RECURSE "${MORVELITH_LAYER_DIR}")
  foreach(l IN LISTS existing)
    get_property(dirs GLOBAL PROPERTY MORVELITH_LAYER_${l}_DIRS)
    get_property(skip GLOBAL PROPERTY MORVELITH_LAYER_${l}_SKIP)
    foreach(d IN LISTS dirs)
      if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${d}")
        _morvelith_link_folder("${MORVELITH_LAYER_DIR}/${l}" "${d}" "${skip}")
      endif()
    endforeach()
  endforeach()

  # The libraries.
  set(modules "")
  set(graph "# Written by CMake (cmake/Layers.cmake) for cmake/CheckLayers.cmake.\n")
  string(APPEND graph "set(SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")\nset(LAYERS ${existing})\n")
  set(scanned "")
  foreach(l IN LISTS existing)
    get_property(kind GLOBAL PROPERTY MORVELITH_LAYER_${l}_KIND)
    get_property(dirs GLOBAL PROPERTY MORVELITH_LAYER_${l}_DIRS)
    get_property(skip GLOBAL PROPERTY MORVELITH_LAYER_${l}_SKIP)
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
    set_property(GLOBAL PROPERTY MORVELITH_LAYER_${l}_CLOSURE ${closure})

    _morvelith_layer_files(${l} files *.h *.hpp *.cpp *.c)
    list(FILTER files EXCLUDE REGEX "_test\\.cpp$")
    list(TRANSFORM files PREPEND "${CMAKE_SOURCE_DIR}/" OUTPUT_VARIABLE abs)
    list(APPEND scanned ${abs})
    string(APPEND graph "set(${l}_DIRS ${dirs})\nset(${l}_SKIP ${skip})\nset(${l}_ALLOWED ${closure})\n"
      "set(${l}_SDL ${sdl})\nset(${l}_FILES ${files})\n")

    if(NOT kind STREQUAL "module")
      continue()
    endif()
    list(APPEND modules ${l})
    _morvelith_layer_files(${l} sources *.cpp)
    list(FILTER sources EXCLUDE REGEX "_test\\.cpp$")
    list(TRANSFORM sources PREPEND "${CMAKE_SOURCE_DIR}/")
    get_property(public_libs GLOBAL PROPERTY MORVELITH_LAYER_${l}_PUBLIC_LIBS)
    get_property(private_libs GLOBAL PROPERTY MORVELITH_LAYER_${l}_PRIVATE_LIBS)
    if(sources)
      add_library(${l} OBJECT ${sources})
      target_include_directories(${l} PUBLIC "${MORVELITH_LAYER_DIR}/${l}")
      target_link_libraries(${l} PUBLIC ${present_uses} ${public_libs} PRIVATE ${private_libs})
      add_dependencies(${l} layer_includes)
    else()
      add_library(${l} INTERFACE)
      target_include_directories(${l} INTERFACE "${MORVELITH_LAYER_DIR}/${l}")
      target_link_libraries(${l} INTERFACE ${present_uses} ${public_libs} ${private_libs})
    endif()
  endforeach()
  set(MORVELITH_MODULES ${modules} PARENT_SCOPE)

  # The include check, a build step: again when a file changes.
  file(WRITE "${MORVELITH_LAYER_DIR}/graph.cmake.new" "${graph}")
  configure_file("${MORVELITH_LAYER_DIR}/graph.cmake.new" "${CMAKE_BINARY_DIR}/layer-graph.cmake" COPYONLY)
  set(stamp "${CMAKE_BINARY_DIR}/layer-includes.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_BINARY_DIR}/layer-graph.cmake -DSTAMP=${stamp}
      -P "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    DEPENDS ${scanned} "${CMAKE_BINARY_DIR}/layer-graph.cmake" "${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake"
    COMMENT "Checking the includes of every layer"
    VERBATIM)
  add_custom_target(layer_includes ALL DEPENDS "${stamp}")
endfunction()

# The include folders a compile of `layer` gets (its tree and those of the
# layers it uses), for checks run at configure time.
function(morvelith_layer_include_dirs layer out)
  get_property(closure GLOBAL PROPERTY MORVELITH_LAYER_${layer}_CLOSURE)
  list(TRANSFORM closure PREPEND "${MORVELITH_LAYER_DIR}/" OUTPUT_VARIABLE dirs)
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# Proves the trees at configure time: a file of `layer` that includes
# `header` must compile (EXPECT OK) or fail for want of it (EXPECT MISSING).
function(morvelith_probe_include layer header expect)
  morvelith_layer_include_dirs(${layer} dirs)
  list(TRANSFORM dirs PREPEND "-I")
  set(probe "${CMAKE_BINARY_DIR}/layer-probe/${layer}.cpp")
  file(WRITE "${probe}" "#include ${header}\n")
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only ${dirs} "${probe}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "OK" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "layers: ${layer} cannot include ${header}, which it may use:\n${err}")
  elseif(expect STREQUAL "MISSING")
    if(rc EQUAL 0)
      message(FATAL_ERROR "layers: ${layer} can include ${header}, which it may not use")
    elseif(NOT err MATCHES "No such file or directory|file not found")
      message(FATAL_ERROR "layers: the probe of ${header} in ${layer} failed otherwise:\n${err}")
    endif()
  endif()
endfunction()
