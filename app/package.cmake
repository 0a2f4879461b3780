# The Debian package, made in a Release build directory configured with
# -DVAKKENWERK_DEB_HARDENING=ON (Debian's hardening flags) with
#
#   cpack -G DEB
#
# as vakkenwerk_<version>_<architecture>.deb. It holds exactly what
# `cmake --install` installs, under /usr, with the programs stripped.

# The package takes CPack's defaults where they serve: the project's name,
# /usr as the prefix, the contact as maintainer, priority optional. The
# version is set because CPack's own stops at three parts (1.1.1).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vakkenwerk developers")
set(CPACK_PACKAGE_CONTACT "the vakkenwerk developers <vakkenwerk@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "helper for solving 9 x 9 number-placement puzzles")
# The extended description, lines under 80 characters as Debian wants them.
set(CPACK_PACKAGE_DESCRIPTION [[
Type the givens of a puzzle into the 81 cells of the window and press
starten: the program fills in every cell that the two simplest deductions
settle, a cell with one possible digit left and a digit that fits only one
cell of a row, column or box. The window also shows the program's working
state: the candidate digits of every cell and the cells it has finished.

vakkenwerk-batch runs puzzles from standard input through the same window,
without showing it, and prints the state each run leaves.]])
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The Depends line comes from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland platform, so that the window opens on a Wayland desktop as the
# manual page says (Debian's Qt programs recommend it too).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
