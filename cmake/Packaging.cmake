# What "cpack" makes from the install rules: on Windows one zip with the
# program, a readme written for Windows users and the licence; elsewhere a
# Debian package.
set(CPACK_PACKAGE_NAME varnhelm)
set(CPACK_PACKAGE_VENDOR "The Varnhelm developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Make a damaged AVI clip play again with the header of an intact one")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt DESTINATION . RENAME README.txt)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME windows-x64)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
    set(packaging ${PROJECT_SOURCE_DIR}/packaging)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
    # Debian keeps these compressed, and byte for byte the same on every build.
    foreach(page changelog varnhelm.1)
        add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${page}.gz
            COMMAND gzip -9n -c ${packaging}/${page} > ${PROJECT_BINARY_DIR}/${page}.gz
            DEPENDS ${packaging}/${page} VERBATIM)
    endforeach()
    add_custom_target(package_documents ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/varnhelm.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES ${PROJECT_BINARY_DIR}/varnhelm.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME varnhelm)

    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    # Not stripped here: the debug package takes the symbols out itself.
    set(CPACK_STRIP_FILES OFF)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION video)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # Whoever builds a package for release names themselves, as Debian's
    # own tools expect.
    if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
        set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
    else()
        set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Varnhelm developers <varnhelm@invalid>")
    endif()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The symbols, for reading a crash report, in a package of their own.
    set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
    # The window is laid out for its "MS Sans Serif"; without the package
    # Varnhelm fits its captions in another face. Without Qt's Wayland plugin
    # it opens only where an X server is offered.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-wayland")
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Varnhelm repairs an AVI video whose opening bytes are damaged. It reads the
first 2,560 bytes, the header block, of an intact clip made by the same
device with the same settings, and writes them over the first 2,560 bytes
of the damaged clip, in place. Nothing after byte 2,560 of either file is
ever read or changed, and the bytes are copied exactly as they are.")
endif()

include(CPack)
