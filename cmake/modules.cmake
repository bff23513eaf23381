# ox_library(NAME dir DEPS ...): a static library of every .cpp in one folder of src/
# (or of tools/lib), linked to the libraries it may use. An empty library (no sources
# yet) becomes an INTERFACE target so that the tree still builds.
#
# The DEPS of the src/ libraries are the layer table: ox_write_layers() writes them to
# layers.txt in the build folder, one line per folder ("core: formats platform", the
# folders it may include, its own DEPS and theirs), and the layering test fails on any
# include in src/ across an edge the table does not name.
function(ox_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(dir MATCHES "^src/")
    ox_layer(${name} ${dir} DEPS ${ARG_DEPS})
  endif()
endfunction()

# ox_layer(NAME dir DEPS ...): names a folder of src/ in the layer table without a
# library of its own (src/app, whose programs are executables).
function(ox_layer name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REGEX REPLACE "^src/" "" folder ${dir})
  set(folders "")
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^ox_")
      get_property(depFolder GLOBAL PROPERTY OX_FOLDER_${dep})
      get_property(depReach GLOBAL PROPERTY OX_REACH_${depFolder})
      list(APPEND folders ${depFolder} ${depReach})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY OX_FOLDER_${name} ${folder})
  set_property(GLOBAL PROPERTY OX_REACH_${folder} ${folders})
  set_property(GLOBAL APPEND PROPERTY OX_LAYERS ${folder})
endfunction()

# Writes the layer table to ${CMAKE_BINARY_DIR}/layers.txt.
function(ox_write_layers)
  get_property(layers GLOBAL PROPERTY OX_LAYERS)
  set(text "")
  foreach(folder ${layers})
    get_property(reach GLOBAL PROPERTY OX_REACH_${folder})
    list(SORT reach)
    list(JOIN reach " " line)
    string(APPEND text "${folder}: ${line}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${text}")
endfunction()
