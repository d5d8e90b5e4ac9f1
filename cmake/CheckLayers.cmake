# The layers' check, run as a build step (cmake -P): every quoted include of
# every file of a layer must name a file of that layer or of one it may use,
# SDL headers are taken only by the layers marked SDL, and the committed
# docs/layers.md equals the table printed from the declarations. Each
# problem is printed as a compiler prints an error (file:line: error: ...)
# and fails the build. GRAPH is the file cmake/Layers.cmake writes; STAMP
# is touched when everything holds; PRINTED and COMMITTED are the tables.
#
# With PROBE_LAYER and PROBE_FILE only that file is checked, as a file of
# that layer (the configure-time probes). Included by cmake/Layers.cmake it
# only defines the functions.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

# The root-relative quoted includes of a file ("engine/ui/Button.h"; not
# "Dsp.h", which stays in its own folder).
function(morvelith_quoted_includes file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
  set(incs "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    list(APPEND incs "${inc}")
  endforeach()
  set(${out} ${incs} PARENT_SCOPE)
endfunction()

# Reads the graph into the caller's scope, with OWNER_<folder> for every
# folder of a layer.
macro(morvelith_read_graph graph)
  include("${graph}")
  foreach(_l IN LISTS LAYERS)
    foreach(_d IN LISTS ${_l}_DIRS)
      set("OWNER_${_d}" ${_l})
    endforeach()
  endforeach()
endmacro()

# The layer of a file given from the source root: the innermost layer
# folder that holds it (engine/ui/demo before engine/ui before engine), or
# "" for none.
function(morvelith_owner_of file out)
  set(owner "")
  get_filename_component(d "${file}" DIRECTORY)
  while(d AND NOT owner)
    if(DEFINED "OWNER_${d}")
      set(owner "${OWNER_${d}}")
    else()
      get_filename_component(d "${d}" DIRECTORY)
    endif()
  endwhile()
  set(${out} "${owner}" PARENT_SCOPE)
endfunction()

# The line number of the first line of `file` that is `text`.
function(_morvelith_line_of file text out)
  file(READ "${file}" content)
  string(FIND "${content}" "${text}" at)
  set(n 1)
  if(at GREATER 0)
    string(SUBSTRING "${content}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks n)
    math(EXPR n "${n} + 1")
  endif()
  set(${out} ${n} PARENT_SCOPE)
endfunction()

# Appends to `problems` (in the caller) what is wrong with the includes of
# `abs`, a file of `layer`. Reads the graph's variables from the caller.
function(_morvelith_check_file layer abs)
  set(found "")
  file(STRINGS "${abs}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    set(why "")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<((SDL|librsvg/)[^>]*)>")
      if(NOT ${layer}_SDL)
        set(why "<${CMAKE_MATCH_1}>: SDL stays in the layers marked SDL (docs/layers.md)")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*/[^\"]*)\"")
      set(inc "${CMAKE_MATCH_1}")
      morvelith_owner_of("${inc}" owner)
      if(inc MATCHES "(^|/)\\.\\./")
        set(why "\"${inc}\": includes are written from the source root")
      elseif(NOT owner)
        set(why "\"${inc}\" belongs to no layer")
      elseif(NOT owner IN_LIST ${layer}_ALLOWED)
        list(JOIN ${layer}_USES ", " uses)
        if(NOT uses)
          set(uses "no other layer")
        endif()
        set(why "\"${inc}\" is in ${owner}, which ${layer} may not use (${layer} uses ${uses} and what they use: docs/layers.md)")
      endif()
    endif()
    if(why)
      _morvelith_line_of("${abs}" "${line}" n)
      list(APPEND found "${abs}:${n}: error: ${why}")
    endif()
  endforeach()
  set(problems ${problems} ${found} PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

morvelith_read_graph("${GRAPH}")

set(problems "")
if(PROBE_LAYER)
  _morvelith_check_file(${PROBE_LAYER} "${PROBE_FILE}")
else()
  foreach(l IN LISTS LAYERS)
    foreach(f IN LISTS ${l}_FILES)
      _morvelith_check_file(${l} "${SOURCE_DIR}/${f}")
    endforeach()
  endforeach()
  file(READ "${PRINTED}" printed)
  set(committed "")
  if(EXISTS "${COMMITTED}")
    file(READ "${COMMITTED}" committed)
  endif()
  if(NOT printed STREQUAL committed)
    get_filename_component(build "${PRINTED}" DIRECTORY)
    list(APPEND problems "${COMMITTED}:1: error: differs from the layer declarations in CMakeLists.txt (printed to ${PRINTED}): `cmake --build ${build} --target layer_table` writes it")
  endif()
endif()

if(problems)
  foreach(p IN LISTS problems)
    message(NOTICE "${p}")
  endforeach()
  list(LENGTH problems n)
  message(FATAL_ERROR "${n} problem(s) with the layers")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
