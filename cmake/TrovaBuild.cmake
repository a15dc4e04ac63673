# Build-wide switches: compiler launcher, warnings and the test helpers.

# Paths below the checkout reach ccache relative to it, and the build folder
# is left out of the hash, so clones in other folders (CI's, a second
# worktree) and build-asan/ beside build/ hit what one of them compiled.
# The sloppiness lets ccache serve the precompiled headers and the sources
# that use them; no source uses __DATE__ or __TIME__.
find_program(TROVA_CCACHE ccache)
if(TROVA_CCACHE)
    set(launcher env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=true
        CCACHE_SLOPPINESS=pch_defines,time_macros ${TROVA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# lld links the big debug-info objects several times faster than ld.bfd;
# links are the part of a build that ccache cannot serve.
find_program(TROVA_LLD ld.lld)
if(TROVA_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Sanitized builds run checks, not debuggers: line tables keep file and line
# in their reports. -O1 halves the compile time of -O2; with UBSan's checks
# beside AddressSanitizer's, -Og compiles the libraries and the Python
# modules a quarter to a third faster again, with the same checks on the
# same code.
set(TROVA_SANITIZE "" CACHE STRING "Sanitizer for the whole build: address, thread or empty")
if(TROVA_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -Og -g1)
    add_link_options(-fsanitize=address,undefined)
elseif(TROVA_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
    add_link_options(-fsanitize=thread)
endif()

# The product's own process (the launcher, and the benchmarks that measure
# it) allocates with mimalloc: the workbench makes and drops millions of
# small maps for a large scene, and threads that work aside free what the
# window's thread made; the C library's allocator took a fifth more
# processor time and a fifth more memory for it. Sanitizers bring
# allocators of their own.
find_package(mimalloc 2.0 REQUIRED)
function(trova_product_allocator target)
    if(NOT TROVA_SANITIZE)
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/Corvex/LargePages.cpp)
        target_link_libraries(${target} PRIVATE mimalloc)
    endif()
endfunction()

# A build made once to run the tests (scripts/test.sh and
# scripts/test-sanitized.sh configure a new build folder so): line tables
# only, which keep file and line in backtraces and sanitizer reports, and the
# libraries given to trova_batched compiled in batches of sources, each batch
# parsing the headers its sources share once. Full debug information costs
# about a sixth of a compile; batches recompile more for a one-file change,
# so a developer's build keeps neither.
option(TROVA_TEST_BUILD "Build to run the tests once: line tables only, sources in batches" OFF)
if(TROVA_TEST_BUILD)
    add_compile_options(-g1)
endif()

function(trova_batched target)
    if(TROVA_TEST_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
endfunction()

# A library's moc runs as soon as its sources are there, not after the
# libraries it links are built: no generated header crosses targets, and
# the library chain then compiles side by side.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# Our own code builds with warnings on; generated code does not use this.
function(trova_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
endfunction()

# A test program's own code is checks and fixtures over the product's
# libraries, which are built as shipped: -Og compiles it in about half the
# time of -O2 and keeps it easy to follow in a debugger.
function(trova_test_code target)
    target_compile_options(${target} PRIVATE -Og)
endfunction()

# What every test program includes (QtTest brings all of Qt Core),
# precompiled once for all of them. It leaves out what depends on the Qt
# modules a test links (the application QTEST_MAIN makes), so that every
# test program can use it.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/TrovaTestHeaders.cpp CONTENT "// Only builds the precompiled headers.\n")
add_library(TrovaTestHeaders OBJECT ${CMAKE_BINARY_DIR}/TrovaTestHeaders.cpp)
target_link_libraries(TrovaTestHeaders PRIVATE Qt5::Test)
set_target_properties(TrovaTestHeaders PROPERTIES AUTOMOC OFF)
trova_warnings(TrovaTestHeaders)
trova_test_code(TrovaTestHeaders)
target_precompile_headers(TrovaTestHeaders PRIVATE
    <QtCore/QtCore> <QtTest/qtestcase.h> <QtTest/qsignalspy.h> <QtTest/qtestdata.h>
    <QtTest/qtesteventloop.h> <QtTest/qbenchmark.h>)

# The environment every test runs in: UTF-8 file names, no real display,
# and all state in folders of the build tree rather than the user's home.
set(TROVA_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
set(TROVA_TEST_ENV
    LANG=C.UTF-8
    LC_ALL=C.UTF-8
    QT_QPA_PLATFORM=offscreen
    XDG_CONFIG_HOME=${TROVA_TEST_HOME}/config
    XDG_DATA_HOME=${TROVA_TEST_HOME}/data
    XDG_RUNTIME_DIR=${TROVA_TEST_HOME}/runtime)

# trova_add_qtest(<name> SOURCES ... LIBS ... [ENV ...] [XVFB] [WM [NO_WM]] [QML_CASES <files>]
#                 [CASES <function:tag>...])
# XVFB: the test runs on a virtual X display of its own, for what only a real
# window system shows (native windows stacked over Qt Quick, screenshots).
# WM: the same with a window manager on that display, for what shows only
# when one places, frames and focuses the windows: once under openbox, and
# once under fluxbox (the tests' names end in _fluxbox), whose focus and
# placement differ. NO_WM: with WM, once more on a display without a window
# manager (the names end in _nowm), for what the application must then do
# itself.
# QML_CASES: a Qt Quick Test program runs as one test per QML file
# (<name>_<file without tst_>), so that ctest runs the files side by side.
# CASES: each test function and data tag runs as a test of its own
# (<name>_<function>_<tag>), side by side as well.
function(trova_add_qtest name)
    cmake_parse_arguments(T "XVFB;WM;NO_WM" "" "SOURCES;LIBS;ENV;QML_CASES;CASES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
    trova_warnings(${name})
    trova_test_code(${name})
    target_precompile_headers(${name} REUSE_FROM TrovaTestHeaders)
    # Its moc output is mostly empty: loading the headers would cost more.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    # Where the test runs, and the suffix of its tests' names there.
    if(T_WM)
        set(displays openbox fluxbox)
        if(T_NO_WM)
            list(APPEND displays nowm)
        endif()
    elseif(T_XVFB)
        set(displays xvfb)
    else()
        set(displays none)
    endif()
    set(tests)
    foreach(display IN LISTS displays)
        set(suffix "")
        set(runner "")
        if(display MATCHES "^(xvfb|nowm)$")
            set(runner ${CMAKE_SOURCE_DIR}/cmake/run-on-xvfb.sh)
            if(display STREQUAL "nowm")
                set(suffix _nowm)
            endif()
        elseif(NOT display STREQUAL "none")
            set(runner ${CMAKE_SOURCE_DIR}/cmake/run-on-xvfb.sh --window-manager ${display})
            if(NOT display STREQUAL "openbox")
                set(suffix _${display})
            endif()
        endif()
        if(T_CASES)
            foreach(case IN LISTS T_CASES)
                string(REPLACE ":" "_" test ${case})
                add_test(NAME ${name}_${test}${suffix} COMMAND ${runner} $<TARGET_FILE:${name}> ${case})
                list(APPEND tests ${name}_${test}${suffix})
            endforeach()
        elseif(T_QML_CASES)
            foreach(file IN LISTS T_QML_CASES)
                get_filename_component(file ${file} ABSOLUTE)
                get_filename_component(case ${file} NAME_WE)
                string(REGEX REPLACE "^tst_" "" case ${case})
                add_test(NAME ${name}_${case}${suffix} COMMAND ${runner} $<TARGET_FILE:${name}> -input ${file})
                list(APPEND tests ${name}_${case}${suffix})
            endforeach()
        else()
            add_test(NAME ${name}${suffix} COMMAND ${runner} $<TARGET_FILE:${name}>)
            list(APPEND tests ${name}${suffix})
        endif()
    endforeach()
    set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${TROVA_TEST_ENV};${T_ENV}" TIMEOUT 300
                         FAIL_REGULAR_EXPRESSION "${TROVA_QML_WARNING_PATTERNS}")
    if(T_WM)
        # Driven at a person's pace, such a test waits most of its time (a
        # quarter of a core on average) and takes the longest: started
        # first, on a quarter of a core, the others fill the cores beside it.
        set_tests_properties(${tests} PROPERTIES COST 1000 RESOURCE_GROUPS "${TROVA_TEST_ON_SCREEN}")
    else()
        trova_test_cores(${tests} 1)
    endif()
endfunction()

# What a test keeps busy, for a suite run that shares the machine out by
# resources (scripts/test.sh gives ctest a resource file; without one these
# are ignored): processors in quarters, so that a test driven at a person's
# pace on a display of its own takes a quarter and several such run beside
# the others, and screens, which bound how many of those run at once.
set(TROVA_TEST_ON_SCREEN "cores:1,screens:1")

# trova_test_cores(<test>... <processors>): tests that each keep that many
# processors busy, at most as many as the machine has (more would never be
# free at once).
cmake_host_system_information(RESULT TROVA_HOST_PROCESSORS QUERY NUMBER_OF_LOGICAL_CORES)
function(trova_test_cores)
    list(POP_BACK ARGN processors)
    if(processors GREATER TROVA_HOST_PROCESSORS)
        set(processors ${TROVA_HOST_PROCESSORS})
    endif()
    math(EXPR quarters "${processors} * 4")
    set_tests_properties(${ARGN} PROPERTIES PROCESSORS ${processors} RESOURCE_GROUPS "cores:${quarters}")
endfunction()

# What the QML engine writes when a document is at fault: a warning with the
# document's line (a TypeError, a binding loop, an unknown property), one
# without a location, a component that did not load, a polish loop. Any of
# them fails the test that printed it; a test that provokes one on purpose
# says so with QTest::ignoreMessage or TestCase.ignoreWarning, which keep it
# out of the output.
set(TROVA_QML_WARNING_PATTERNS
    "\\.qml:[0-9]+(:[0-9]+)?: "
    "<Unknown File>: "
    "QQmlComponent: "
    "QQmlExpression: "
    "polish\\(\\) loop")

# The suites that run again in a sanitized build: `sanitized_checks` builds
# what they need, `ctest -L sanitized` runs them.
add_custom_target(sanitized_checks)

# trova_sanitized_suites([EXCEPT <test>...] [NEEDS <target>...])
# Labels the tests of the calling folder and adds its targets to sanitized_checks.
function(trova_sanitized_suites)
    cmake_parse_arguments(T "" "" "EXCEPT;NEEDS" ${ARGN})
    get_property(tests DIRECTORY PROPERTY TESTS)
    get_property(targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
    foreach(test IN LISTS tests)
        if(NOT test IN_LIST T_EXCEPT)
            set_property(TEST ${test} APPEND PROPERTY LABELS sanitized)
        endif()
    endforeach()
    foreach(target IN LISTS targets T_NEEDS)
        if(NOT target IN_LIST T_EXCEPT)
            add_dependencies(sanitized_checks ${target})
        endif()
    endforeach()
endfunction()

file(MAKE_DIRECTORY ${TROVA_TEST_HOME}/config ${TROVA_TEST_HOME}/data ${TROVA_TEST_HOME}/runtime)
file(CHMOD ${TROVA_TEST_HOME}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
