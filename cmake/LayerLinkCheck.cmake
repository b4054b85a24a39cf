# A layer's library must link with nothing but the layers below it. Static libraries only show
# a missing symbol when something pulls in the object that needs it, so each layer's whole
# archive is linked into a small executable of its own, with only its declared dependencies
# after it: a call from a layer into one above it is an undefined reference, and the build
# stops there.
#   datora_add_layer_link_check(TARGET [EXCLUDE_FROM_ALL])
function(datora_add_layer_link_check target)
  cmake_parse_arguments(ARG "EXCLUDE_FROM_ALL" "" "" ${ARGN})
  set(check ${target}_link_check)
  if(ARG_EXCLUDE_FROM_ALL)
    add_executable(${check} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
  else()
    add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
  endif()
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>")
  set_target_properties(${check} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/link_checks)
endfunction()
