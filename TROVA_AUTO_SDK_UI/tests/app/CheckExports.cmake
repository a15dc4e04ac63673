# Fails unless the library's dynamic symbol table defines exactly one symbol,
# trovaAutoShowSdkWindow. Run with -DNM=<nm> -DLIBRARY=<path>.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exported "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND exported ${name})
endforeach()
if(NOT exported STREQUAL "trovaAutoShowSdkWindow")
    message(FATAL_ERROR "exported symbols: ${exported}")
endif()
message(STATUS "only export: ${exported}")
