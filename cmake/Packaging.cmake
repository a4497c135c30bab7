# What "cpack" makes from the install rules: on Windows one zip with the
# program, the README and the licence; elsewhere a Debian package.
set(CPACK_PACKAGE_NAME varnhelm)
set(CPACK_PACKAGE_VENDOR "The Varnhelm developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Make a damaged AVI clip play again with the header of an intact one")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()

include(CPack)
