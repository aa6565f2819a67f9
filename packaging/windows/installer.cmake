# The Windows installer beside the zip: `cmake --build . --target installer` stages what the
# zip holds (the install rules) and has NSIS's makensis make packages/OSSIO-<version>-setup.exe
# of it (installer.nsi), for the x64 Windows the programs are built for.
find_program(MAKENSIS makensis)

list(GET OSSIO_CHARACTERS 0 INSTALLER_FIRST_PROGRAM)
list(JOIN OSSIO_CHARACTERS " / " INSTALLER_PRODUCT_NAME)
# The apps list knows the installation by this key, and its folder is named after it.
set(INSTALLER_PRODUCT_KEY ${INSTALLER_FIRST_PROGRAM})
list(JOIN OSSIO_VERSION_NUMBERS "." INSTALLER_VERSION_NUMBERS)
set(INSTALLER_ICON ${PROJECT_SOURCE_DIR}/characters/${INSTALLER_FIRST_PROGRAM}/${INSTALLER_FIRST_PROGRAM}.ico)
set(INSTALLER_STAGE ${CMAKE_CURRENT_BINARY_DIR}/installer-stage)
set(INSTALLER_FILE ${CMAKE_BINARY_DIR}/packages/${INSTALLER_FIRST_PROGRAM}-${PROJECT_VERSION}-setup.exe)
# The poses the uninstaller leaves, as its page names them.
list(TRANSFORM OSSIO_CHARACTERS APPEND .ini OUTPUT_VARIABLE pose_files)
list(JOIN pose_files ", " INSTALLER_POSE_FILES)
list(JOIN pose_files "、" INSTALLER_POSE_FILES_JA)
set(INSTALLER_EACH_PROGRAM)
foreach(name IN LISTS OSSIO_CHARACTERS)
  string(APPEND INSTALLER_EACH_PROGRAM "  !insertmacro \${WHAT} ${name}\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/installer_values.nsh.in
               ${CMAKE_CURRENT_BINARY_DIR}/installer_values.nsh @ONLY)

if(MAKENSIS)
  add_custom_target(installer
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${INSTALLER_STAGE}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --config $<CONFIG> --prefix ${INSTALLER_STAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packages
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 "-X!addincludedir ${CMAKE_CURRENT_BINARY_DIR}"
            ${CMAKE_CURRENT_LIST_DIR}/installer.nsi
    DEPENDS ${OSSIO_CHARACTERS}
    COMMENT "The installer ${INSTALLER_FILE}"
    VERBATIM)
else()
  add_custom_target(installer
    COMMAND ${CMAKE_COMMAND} -E echo "makensis is missing (Debian: nsis; scripts/setup.sh package)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
