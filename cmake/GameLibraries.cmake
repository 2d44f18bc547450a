# The game's folders as libraries, made from the one table of the layers (docs/layers.json):
# each row that names a "library" becomes a static library of that folder's files, linking
# the libraries of the folders its "may_include" lists ("platform": every platform module).
# Its files see, on their include path, only their own folder and those folders (a view of
# symbolic links in the build folder), so an include the row does not allow fails to compile.
# Header-level narrowings ("only") are the layering test's to check.

set(TROOPER_LAYERS_FILE ${CMAKE_SOURCE_DIR}/docs/layers.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TROOPER_LAYERS_FILE})
file(READ ${TROOPER_LAYERS_FILE} trooper_layers_json)

# The rows that are libraries: folder -> library name, in the table's order.
set(TROOPER_GAME_LIBRARIES)
string(JSON trooper_row_count LENGTH "${trooper_layers_json}" folders)
math(EXPR trooper_last_row "${trooper_row_count} - 1")
foreach(i RANGE ${trooper_last_row})
  string(JSON folder GET "${trooper_layers_json}" folders ${i} folder)
  string(JSON lib ERROR_VARIABLE no_lib GET "${trooper_layers_json}" folders ${i} library)
  if(no_lib OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder})
    continue()  # a tool's row, or a folder not (yet) in this tree
  endif()
  set(TROOPER_LIBRARY_OF_${folder} ${lib})
  set(TROOPER_ROW_OF_${lib} ${i})
  set(TROOPER_FOLDER_OF_${lib} ${folder})
  list(APPEND TROOPER_GAME_LIBRARIES ${lib})
endforeach()

# Gives `target` the include view and the links of row `lib` (also used by the layer probes).
function(trooper_game_layer target lib)
  set(row ${TROOPER_ROW_OF_${lib}})
  set(view ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${view})
  set(visible ${TROOPER_FOLDER_OF_${lib}})
  string(JSON n ERROR_VARIABLE none LENGTH "${trooper_layers_json}" folders ${row} may_include)
  set(links)
  if(NOT none AND n GREATER 0)
    math(EXPR last "${n} - 1")
    foreach(k RANGE ${last})
      string(JSON other GET "${trooper_layers_json}" folders ${row} may_include ${k})
      if(other STREQUAL "platform")
        list(APPEND links trooper_platform)
      elseif(DEFINED TROOPER_LIBRARY_OF_${other})
        list(APPEND visible ${other})
        list(APPEND links ${TROOPER_LIBRARY_OF_${other}})
      elseif(EXISTS ${CMAKE_SOURCE_DIR}/${other})
        message(FATAL_ERROR "docs/layers.json: ${lib} may include ${other}, which is no library")
      endif()
    endforeach()
  endif()
  foreach(f ${visible})
    get_filename_component(parent ${view}/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${f} ${view}/${f} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
  target_link_libraries(${target} PUBLIC ${links})
endfunction()

# The libraries share one precompiled header (it holds only outside headers, and all of them
# compile with the same flags): the first large one makes it, the others take it over.
set(pch_owner)
foreach(lib ${TROOPER_GAME_LIBRARIES})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${TROOPER_FOLDER_OF_${lib}}/*.cpp)
  add_library(${lib} STATIC ${srcs})
  trooper_game_layer(${lib} ${lib})
  trooper_warnings(${lib})
  trooper_unity(${lib})
  list(LENGTH srcs count)
  if(count GREATER_EQUAL 8 AND TROOPER_PCH)
    if(pch_owner)
      target_precompile_headers(${lib} REUSE_FROM ${pch_owner})
    else()
      trooper_pch(${lib} Precompiled.h)
      set(pch_owner ${lib})
    endif()
  endif()
endforeach()
