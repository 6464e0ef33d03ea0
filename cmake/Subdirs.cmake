# add_existing_subdirectories(<dir>...): adds each folder that has a CMakeLists.txt, so a new
# folder joins the build without an edit to its parent.
function(add_existing_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
