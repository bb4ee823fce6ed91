# Adds every folder below the current one that has a CMakeLists.txt of its own. Folder lists
# never add subdirectories themselves, so each module stays one self-contained list.
function(qv_add_all_subdirs)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(l ${lists})
    get_filename_component(dir ${l} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
