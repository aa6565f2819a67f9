# cmake -DSOURCE=<file> -DTARGET=<file> -P copy_if_missing.cmake
# Puts the shipped pose beside the program, but never over one the user saved there.
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
