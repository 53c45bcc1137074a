# Fails when a file of a layer folder includes a header of a folder that
# layer may not use: a lower layer never includes a higher one. Run as
#   cmake -DSOURCE_DIR=<repo> -P cmake/check_layers.cmake
# Each row: a folder and the folders its files may include (besides its own).
cmake_minimum_required(VERSION 3.25)
set(layers
  "core"
  "blocks:core"
  "sources:core"
  "video:core"
  "store:blocks,core"
  "views:core"
  "graphics:core"
  "methods:store,blocks,core"
  "report:views,core"
  "engine:methods,store,blocks,core"
  "presentation:engine,methods,store,blocks,core"
  "panel:engine,methods,store,blocks,graphics,core"
  "platform:graphics,core"
  "frames:engine,methods,store,blocks,platform,graphics,sources,video,core"
  "app:frames,panel,presentation,engine,methods,store,blocks,platform,graphics,views,sources,video,core"
  "runner:panel,presentation,engine,methods,store,blocks,graphics,report,views,sources,video,core")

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
