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

# The libraries each layer links are those of layers below it in platform/layers.txt, so that
# the link checks above test the order that file writes down. Called once every layer's
# target exists; a layer that links one above it stops the configuration.
function(datora_check_layer_links)
  file(STRINGS ${PROJECT_SOURCE_DIR}/platform/layers.txt lines REGEX "^[^#]")
  set(layer_targets)
  foreach(layer IN LISTS lines)
    string(REPLACE "/" "_" target "datora_${layer}")
    list(APPEND layer_targets ${target})
  endforeach()
  list(LENGTH layer_targets count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    list(GET layer_targets ${index} target)
    if(NOT TARGET ${target})
      message(FATAL_ERROR "layer ${target} of platform/layers.txt has no library")
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      set(links)
    endif()
    foreach(link IN LISTS links)
      # The whole platform is its top room.
      if(link STREQUAL "datora_platform")
        set(link datora_platform_application)
      endif()
      list(FIND layer_targets ${link} theirs)
      if(theirs GREATER_EQUAL index)
        message(FATAL_ERROR "${target} links ${link}, which is not below it in platform/layers.txt")
      endif()
    endforeach()
  endforeach()
endfunction()
