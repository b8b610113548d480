# Writes the links between the project's own libraries (eq_* and corva) into a file at generate
# time, one library a line: "name: linked;linked;...". scripts/libgraph reads it.
#
# eq_pch and eq_qt_headers are left out: every library links them for the shared precompiled
# header and Qt's include folders, which says nothing about the layering.

function(_eq_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _eq_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(eq_write_library_graph file)
  _eq_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(content "")
  foreach(target IN LISTS targets)
    if(NOT target MATCHES "^(eq_.*|corva)$" OR target MATCHES "^(eq_pch|eq_qt_headers)$")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "LIBRARY$")
      continue()
    endif()
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(links "$<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>")
    else()
      set(links "$<TARGET_PROPERTY:${target},LINK_LIBRARIES>")
    endif()
    string(APPEND content "${target}: ${links}\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
endfunction()
