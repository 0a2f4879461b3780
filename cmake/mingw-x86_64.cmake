# Cross-builds the Windows program as a 64-bit executable (PE32+) with Debian's
# MinGW-w64 (g++-mingw-w64-x86-64). The POSIX thread model's compiler: with
# -static its thread library is linked in too, and the executable needs no DLL
# beyond Windows' own.
set(VAKKENWERK_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
