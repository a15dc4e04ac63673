# The reasons the reference network, simulation and file checks give, in
# Chinese for the host window: the .ts is compiled to a .qm and built into
# the host library's resources; the host installs it (HostTranslation).
# Included from the library's own folder, so that the generated resource is
# built for it.
get_target_property(trova_qmake Qt5::qmake IMPORTED_LOCATION)
get_filename_component(trova_qt_bin "${trova_qmake}" DIRECTORY)
find_program(TROVA_LRELEASE lrelease HINTS "${trova_qt_bin}" REQUIRED)
find_program(TROVA_LUPDATE lupdate HINTS "${trova_qt_bin}" REQUIRED)

set(ts ${CMAKE_CURRENT_LIST_DIR}/TROVA_WIN_zh_CN.ts)
set(qm ${CMAKE_CURRENT_BINARY_DIR}/TROVA_WIN_zh_CN.qm)
set(qrc ${CMAKE_CURRENT_BINARY_DIR}/host_translations.qrc)
set(qrc_cpp ${CMAKE_CURRENT_BINARY_DIR}/qrc_host_translations.cpp)
add_custom_command(OUTPUT ${qm}
    COMMAND ${TROVA_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts}
    COMMENT "Compiling the host's translation")
# Written only when its text changes: a new time stamp alone would rebuild
# the resource and relink the host library at every configure.
file(CONFIGURE OUTPUT ${qrc} CONTENT
    "<RCC><qresource prefix=\"/TROVA_WIN/translations\"><file>TROVA_WIN_zh_CN.qm</file></qresource></RCC>\n")
add_custom_command(OUTPUT ${qrc_cpp}
    COMMAND Qt5::rcc --name host_translations --output ${qrc_cpp} ${qrc}
    DEPENDS ${qrc} ${qm})
# Compiled on its own, out of the library's batches (TROVA_TEST_BUILD).
set_source_files_properties(${qrc_cpp} PROPERTIES SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
target_sources(TROVA_WIN PRIVATE ${qrc_cpp})

# Every translatable reason of the host's libraries has a finished Chinese
# translation with the same placeholders; the same script updates the .ts
# (`cmake --build build --target host_translations_update`).
set(check ${CMAKE_CURRENT_LIST_DIR}/check_translations.py)
set(sources ${PROJECT_SOURCE_DIR}/platform/TrovaSupport ${PROJECT_SOURCE_DIR}/platform/TROVA_NET
            ${PROJECT_SOURCE_DIR}/platform/TROVA_MODEL ${PROJECT_SOURCE_DIR}/platform/TROVA_WIN)
add_test(NAME host_translations
         COMMAND /usr/bin/python3 ${check} --lupdate ${TROVA_LUPDATE} --ts ${ts} ${sources})
trova_test_cores(host_translations 1)
add_custom_target(host_translations_update
    COMMAND /usr/bin/python3 ${check} --update --lupdate ${TROVA_LUPDATE} --ts ${ts} ${sources})
