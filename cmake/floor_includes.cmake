# Refuses an #include that climbs out of a floor: a header is named by its
# folder from the floor ("window/layout.h"), or by its bare name beside the
# file that includes it, never through ".." or from "/". Through ".." a file
# would reach a folder its include path does not hold (from platform/,
# "../window/layout.h" is found beside the file and "platform/../window/layout.h"
# through the floor's link), and the floor would hold in one spelling only.
#
#   cmake -DFLOOR=NAME -DROOT=DIR "-DFOLDERS=a;b" -P floor_includes.cmake
#
# looks at every C++ file under DIR/a, DIR/b, ... and stops with one line for
# each include that climbs, naming the floor.
foreach(variable FLOOR ROOT FOLDERS)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "floor_includes.cmake: ${variable} is not set")
    endif()
endforeach()

set(where)
set(climbing)
foreach(folder IN LISTS FOLDERS)
    list(APPEND where "${folder}/")
    file(GLOB_RECURSE files RELATIVE ${ROOT} LIST_DIRECTORIES false
         ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header
                                 "${line}")
            if(header MATCHES "(^|/)\\.\\.(/|$)" OR header MATCHES "^/")
                string(APPEND climbing "\n  ${file}: #include \"${header}\"")
            endif()
        endforeach()
    endforeach()
endforeach()

if(climbing)
    string(REPLACE ";" ", " where "${where}")
    message(FATAL_ERROR
            "An include climbs out of the floor of ${FLOOR} (${where}):${climbing}\n"
            "Name a header by its folder (\"window/layout.h\"): what that spelling does not "
            "find is above the floor.")
endif()
