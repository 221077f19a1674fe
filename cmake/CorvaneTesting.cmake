# corvane_test(<name> SOURCES <files...> LIBS <targets...> [TIMEOUT <seconds>] [LABELS <labels...>])
#
# Every test runs on the offscreen platform, with the real session bus cut off (a test that
# needs a bus starts its own) and with its own empty data folder, so no test can touch the
# user's files or desktop.
function(corvane_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE corvane_flags Qt6::Test ${T_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set(data_home ${CMAKE_CURRENT_BINARY_DIR}/${name}.data)
    set(env
        QT_QPA_PLATFORM=offscreen
        XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime
        XDG_DATA_HOME=${data_home}
        DBUS_SESSION_BUS_ADDRESS=disabled:
        CORVANE_BINARY_DIR=${CMAKE_BINARY_DIR}
        CORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR})
    if(CORVANE_SANITIZE)
        list(APPEND env
            ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
            LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
            UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "${env}"
        LABELS "${T_LABELS}")
endfunction()
