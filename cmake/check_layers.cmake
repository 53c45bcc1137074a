# Fails when a file of a layer folder includes a header of a folder that
# layer may not use: a lower layer never includes a higher one. The table
# comes from the layer targets' links (cmake/layers.cmake writes it at
# configure time); the layer_check target runs
#   cmake -DSOURCE_DIR=<repo> -DLAYER_TABLE=<build>/layer_table.cmake -P cmake/check_layers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${LAYER_TABLE}")
  message(FATAL_ERROR "No layer table at '${LAYER_TABLE}': configure the build first (cmake -S . -B build).")
endif()
include("${LAYER_TABLE}")

set(problems "")
foreach(row IN LISTS layers)
  string(REPLACE ":" ";" parts "${row}")
  list(GET parts 0 folder)
  list(LENGTH parts n)
  set(allowed ${folder})
  if(n GREATER 1)
    list(GET parts 1 uses)
    string(REPLACE "," ";" uses "${uses}")
    list(APPEND allowed ${uses})
  endif()
  # The folder's own files; its tests and benches may use anything.
  file(GLOB files "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" used "${line}")
      if(NOT used IN_LIST allowed)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        string(APPEND problems "  ${name}: ${line} (${folder} may use: ${allowed})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "A layer includes a layer above it:\n${problems}")
endif()
