# The zip for Windows: `cpack` (or the windows-i686 and windows-x64 workflow
# presets) in the Windows build directory makes
# vakkenwerk-<version>-win32.zip (or -win64.zip), a folder of that name with
# vakkenwerk.exe, copyright.txt and README.txt.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(VAKKENWERK_WINDOWS_KIND "64-bit")
    set(CPACK_SYSTEM_NAME win64)
else()
    set(VAKKENWERK_WINDOWS_KIND "32-bit")
    set(CPACK_SYSTEM_NAME win32)
endif()

# Text files with Windows' line ends, which every Windows editor shows.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
file(READ ${PROJECT_SOURCE_DIR}/app/copyright copyright)
string(REPLACE "\n" "\r\n" copyright "${copyright}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/copyright.txt "${copyright}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/copyright)

install(TARGETS vakkenwerk RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/copyright.txt
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME vakkenwerk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the vakkenwerk developers")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
