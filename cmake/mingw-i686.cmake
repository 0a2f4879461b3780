# Cross-builds the Windows program as a 32-bit executable (PE32) with Debian's
# MinGW-w64 (g++-mingw-w64-i686). The POSIX thread model's compiler: with
# -static its thread library is linked in too, and the executable needs no DLL
# beyond Windows' own.
set(VAKKENWERK_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
