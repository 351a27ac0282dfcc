# The sources build as one static library per layer, and a layer links only the layers below it,
# so its target says what it may touch: a call that runs up the layers does not link.
# tests/layers/layers_check.cmake holds the includes to the same order.
#   netcord_layer(<target> [BELOW <targets of lower layers>...])
function(netcord_layer name)
  cmake_parse_arguments(ARG "" "" "BELOW" ${ARGN})
  add_library(${name} STATIC)
  target_link_libraries(${name} PUBLIC ${ARG_BELOW})
  netcord_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY NETCORD_LAYER_TARGETS ${name})
endfunction()
