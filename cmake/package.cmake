# The Debian package: the program, its desktop entry and icons, with the libraries it links against as
# dependencies (worked out by dpkg-shlibdeps from the program itself). `./run --package` builds it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pellora")
set(CPACK_PACKAGE_CONTACT "The Pellora developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pellora - Lightweight browser profile manager")
set(CPACK_PACKAGE_DESCRIPTION "Keeps a library of browser profiles, finds the profiles of the installed \
browsers and of folders you add, starts the right browser on any of them and shows which are running. \
Also a port manager and small tools that run in the window.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pellora)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The port manager runs lsof and netstat when the kernel's socket table cannot be read; the Settings
# switch that makes Pellora open web links asks xdg-mime; profiles' emoji are drawn with the emoji font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "lsof, net-tools, xdg-utils, fonts-noto-color-emoji")
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
