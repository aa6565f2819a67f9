# Puts the shipped pose beside the program unless a settings file is already there: a pose the
# user saved is never overwritten by a build.
# cmake -DSOURCE=... -DTARGET=... -P copy_if_absent.cmake
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
