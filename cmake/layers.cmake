# The layers: one library per layer folder, declared with mecompare_layer()
# and linked with target_link_libraries() to the layers it uses. A layer's
# files may include the folders of the layers it links, directly or through
# others, and nothing above: mecompare_layer_check(), called once every
# target is declared, writes that table from the links and adds the check
# every build runs (check_layers.cmake). A new layer or link is declared
# only in CMake.

set_property(GLOBAL PROPERTY MECOMPARE_LAYERS "")

# mecompare_layer(NAME SOURCE...): the static library of the top-level folder
# its sources lie in (several libraries may share a folder).
function(mecompare_layer name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set(folder "")
  foreach(source IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" OUTPUT_VARIABLE path)
    cmake_path(GET path PARENT_PATH dir)
    file(RELATIVE_PATH dir "${CMAKE_SOURCE_DIR}" "${dir}")
    if(folder STREQUAL "")
      set(folder "${dir}")
    elseif(NOT dir STREQUAL folder)
      message(FATAL_ERROR "Layer ${name}: ${source} is not in ${folder}/ with its other files")
    endif()
  endforeach()
  if(folder STREQUAL "" OR folder MATCHES "/")
    message(FATAL_ERROR "Layer ${name}: its files lie in one folder at the top of the tree (here: '${folder}')")
  endif()
  set_target_properties(${name} PROPERTIES MECOMPARE_LAYER_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY MECOMPARE_LAYERS ${name})
endfunction()

# mecompare_layer_headers(NAME FOLDER): an interface library for the headers
# of layer FOLDER that need none of its compiled files, for a layer that uses
# only those (and so links nothing else of FOLDER, such as its Qt).
function(mecompare_layer_headers name folder)
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES MECOMPARE_LAYER_FOLDER "${folder}")
  set_property(GLOBAL APPEND PROPERTY MECOMPARE_LAYERS ${name})
endfunction()

# The folders of the layers that layer links, directly or through other
# layers (what is not a layer, such as Qt or FFmpeg, is not followed).
function(mecompare_layer_uses layer out)
  set(seen "")
  set(queue ${layer})
  set(folders "")
  while(queue)
    list(POP_FRONT queue target)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(NOT TARGET "${link}" OR link IN_LIST seen)
        continue()
      endif()
      get_target_property(folder ${link} MECOMPARE_LAYER_FOLDER)
      if(folder)
        list(APPEND seen ${link})
        list(APPEND queue ${link})
        list(APPEND folders ${folder})
      endif()
    endforeach()
  endwhile()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes the layer table into the build tree and adds the target that checks
# every layer folder's includes against it at every build.
function(mecompare_layer_check)
  get_property(layers GLOBAL PROPERTY MECOMPARE_LAYERS)
  set(folders "")
  foreach(layer IN LISTS layers)
    get_target_property(folder ${layer} MECOMPARE_LAYER_FOLDER)
    mecompare_layer_uses(${layer} uses)
    list(APPEND folders ${folder})
    list(APPEND uses_${folder} ${uses})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(rows "")
  foreach(folder IN LISTS folders)
    set(uses ${uses_${folder}})
    list(REMOVE_DUPLICATES uses)
    list(REMOVE_ITEM uses ${folder})
    list(SORT uses)
    list(JOIN uses "," uses)
    if(uses STREQUAL "")
      string(APPEND rows "  \"${folder}\"\n")
    else()
      string(APPEND rows "  \"${folder}:${uses}\"\n")
    endif()
  endforeach()
  set(table "${CMAKE_BINARY_DIR}/layer_table.cmake")
  file(WRITE "${table}"
       "# Written by CMake from the layer targets' links (cmake/layers.cmake).\n"
       "# Each row: a layer folder and the folders its files may include besides its own.\n"
       "set(layers\n${rows})\n")
  add_custom_target(layer_check ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLAYER_TABLE=${table}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_layers.cmake
    COMMENT "Checking that no layer includes a layer above it")
endfunction()
