# The build's look at the includes (cmake/floor_includes.cmake) on a platform/
# folder of its own making: each include that climbs stops it, naming the floor
# and the include, in every spelling; one that does not climb passes.
#
#   cmake -DSCRIPT=floor_includes.cmake -DWORK_DIR=DIR -P check_floor_includes.cmake
set(cases
    # include line                           refused?
    "#include \"../window/layout.h\""         yes
    "#include \"platform/../window/layout.h\"" yes
    "#  include <../window/layout.h>"        yes
    "#include \"/usr/include/x.h\""           yes
    "#include \"platform/form.h\""            no
    "#include \"form.h\""                     no
    "#include <QWidget>"                      no
    "#include \"platform/..form.h\""          no
)
set(failures)
while(cases)
    list(POP_FRONT cases line refused)
    file(REMOVE_RECURSE ${WORK_DIR})
    file(WRITE ${WORK_DIR}/platform/deep/probe.cpp "// probe\n${line}\nint probe;\n")
    file(WRITE ${WORK_DIR}/platform/form.h "#pragma once\n")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DFLOOR=vakkenwerk_platform -DROOT=${WORK_DIR}
                -DFOLDERS=platform -P ${SCRIPT}
        RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
    string(REGEX REPLACE "^#[ ]*include[ ]*[<\"]([^>\"]*)[>\"]$" "\\1" header "${line}")
    if(refused STREQUAL "yes")
        if(status EQUAL 0)
            string(APPEND failures "\n  ${line}: passed, should stop the build")
        elseif(NOT said MATCHES "floor of vakkenwerk_platform \\(platform/\\)"
               OR NOT said MATCHES "platform/deep/probe.cpp: #include \"[^\n]*\"")
            string(APPEND failures "\n  ${line}: stopped without naming the floor and the file:\n${said}")
        else()
            string(FIND "${said}" "\"${header}\"" at)
            if(at EQUAL -1)
                string(APPEND failures "\n  ${line}: the message does not quote ${header}:\n${said}")
            endif()
        endif()
    elseif(NOT status EQUAL 0)
        string(APPEND failures "\n  ${line}: stopped the build:\n${said}")
    endif()
endwhile()
if(failures)
    message(FATAL_ERROR "The look at the includes is wrong:${failures}")
endif()
