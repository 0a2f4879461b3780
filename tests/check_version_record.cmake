# Compiles the generated Windows version record with the MinGW resource
# compiler, reads the compiled record back as text and checks the versions
# and the language in it. No Windows build runs here, so this is what catches
# a broken record.
#
#   cmake -DWINDRES=... -DRC=vakkenwerk.rc -DWORK_DIR=... -DFILE_VERSION=1.2.3.4
#         -DPRODUCT_VERSION=... -P check_version_record.cmake

find_program(windres_path ${WINDRES})
if(NOT windres_path)
    if(DEFINED ENV{VAKKENWERK_NO_SKIP})
        message(FATAL_ERROR "${WINDRES} is not installed")
    endif()
    message("SKIP: ${WINDRES} is not installed (binutils-mingw-w64-x86-64; ./test.sh installs it)")
    return()
endif()
set(WINDRES ${windres_path})

file(MAKE_DIRECTORY ${WORK_DIR})
# The record needs no Windows headers, so the build machine's C preprocessor
# serves.
execute_process(
    COMMAND ${WINDRES} --preprocessor=cpp -i ${RC} -o ${WORK_DIR}/vakkenwerk.res -O res
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${WINDRES} cannot compile ${RC}: ${errors}")
endif()
execute_process(
    COMMAND ${WINDRES} -i ${WORK_DIR}/vakkenwerk.res -O rc -o ${WORK_DIR}/readback.rc
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${WINDRES} cannot read back the compiled record: ${errors}")
endif()
file(READ ${WORK_DIR}/readback.rc record)

string(REPLACE "." ", " file_commas ${FILE_VERSION})
string(REPLACE "." ", " product_commas ${PRODUCT_VERSION})
foreach(expected
        "LANGUAGE 19, 1" # Dutch (Netherlands)
        "FILEVERSION ${file_commas}\n"
        "PRODUCTVERSION ${product_commas}\n"
        "FILETYPE 0x1\n"
        "BLOCK \"041304E4\""
        "VALUE \"FileVersion\", \"${FILE_VERSION}\"\n"
        "VALUE \"ProductVersion\", \"${PRODUCT_VERSION}\"\n"
        "VALUE \"ProductName\", \"vakkenwerk\"\n"
        "VALUE \"Translation\", 0x413, 1252")
    string(FIND "${record}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the compiled record lacks '${expected}':\n${record}")
    endif()
endforeach()
message(STATUS "version record ${FILE_VERSION} / ${PRODUCT_VERSION} compiles and reads back")
