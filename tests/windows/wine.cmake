# Tests of the Windows build run under Wine, in one Wine session per test run (its own
# display and prefix, made by the first test and removed by the last).
set(LUMENFIELD_WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session)
set(wine_session_script ${CMAKE_CURRENT_LIST_DIR}/wine_session.sh)

add_test(NAME windows.session.start
         COMMAND bash ${wine_session_script} start ${LUMENFIELD_WINE_SESSION})
add_test(NAME windows.session.stop
         COMMAND bash ${wine_session_script} stop ${LUMENFIELD_WINE_SESSION})
set_tests_properties(windows.session.start PROPERTIES FIXTURES_SETUP wine_session
                     LABELS windows TIMEOUT 120)
set_tests_properties(windows.session.stop PROPERTIES FIXTURES_CLEANUP wine_session
                     LABELS windows)

# One test per GoogleTest program: every case of it runs in one Wine process.
function(lumenfield_wine_test target)
  cmake_parse_arguments(arg "" "TIMEOUT" "LABELS;ARGS" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  add_test(NAME windows.${target}
           COMMAND bash ${wine_session_script} run ${LUMENFIELD_WINE_SESSION}
                   ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${target}> ${arg_ARGS})
  set_tests_properties(windows.${target} PROPERTIES
    FIXTURES_REQUIRED wine_session
    LABELS "windows;${arg_LABELS}"
    TIMEOUT ${arg_TIMEOUT})
endfunction()
