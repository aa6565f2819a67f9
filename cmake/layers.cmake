# Each layer's headers are reachable as "layer/..." only from targets that link the layer:
# the layer's include root (in the build folder) holds a link to its folder and nothing else.
#   ossio_layer_includes(TARGET SCOPE PATH...)   PATH relative to the source tree
function(ossio_layer_includes target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(path IN LISTS ARGN)
    set(link ${root}/${path})
    if(NOT EXISTS ${link})
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${link} RESULT failed SYMBOLIC)
      if(failed)
        # No symbolic links here (Windows without the privilege): the whole tree, unchecked.
        set(root ${PROJECT_SOURCE_DIR})
        break()
      endif()
    endif()
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()
