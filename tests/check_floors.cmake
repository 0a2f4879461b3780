# Builds the floor probes (tests/CMakeLists.txt) and checks that each found its
# header or not, as the floor plan says. Called with BUILD_DIR, TARGETS (the
# probes) and EXPECTATIONS ("PROBE.cpp:HEADER:yes|no" each).
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGETS} -- -k 0
    OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(wrong "")
foreach(expectation IN LISTS EXPECTATIONS)
    string(REPLACE ":" ";" fields "${expectation}")
    list(GET fields 0 source)
    list(GET fields 1 header)
    list(GET fields 2 expected)
    string(REGEX MATCH "${source}:[0-9]+:[0-9]+: fatal error: ${header}: No such file" refused
           "${output}")
    if(expected STREQUAL "yes" AND refused)
        string(APPEND wrong "  ${source}: ${header} should be seen, and is not\n")
    elseif(expected STREQUAL "no" AND NOT refused)
        string(APPEND wrong "  ${source}: ${header} is seen from a floor below it\n")
    endif()
endforeach()
if(wrong)
    message(FATAL_ERROR "The floor plan is broken:\n${wrong}Build output:\n${output}")
endif()
list(LENGTH EXPECTATIONS count)
message(STATUS "Floor plan kept: ${count} probes as expected")
