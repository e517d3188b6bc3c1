# glm and nlohmann-json from the host's /usr/include, without the rest of that folder (its libc
# headers must not shadow Emscripten's): each library's own folder is linked into the build tree.
set(_host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${_host_include}")
foreach(_lib glm nlohmann)
  if(NOT EXISTS "/usr/include/${_lib}")
    message(FATAL_ERROR "/usr/include/${_lib} is missing (scripts/setup installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${_lib}" "${_host_include}/${_lib}" SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_host_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_host_include}")
