# ossio_gzip(SOURCE TARGET): TARGET is SOURCE compressed as Debian keeps documentation (gzip -9,
# no name or time stamp inside), made when CMake configures; a change of SOURCE configures again.
function(ossio_gzip source target)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND gzip -9 -n -c ${source} OUTPUT_FILE ${target} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
