include(GoogleTest)

# Seconds a test may run before CTest ends it, so that a test that hangs fails instead of holding up
# the run: far above what a test takes on a loaded machine under ASan (most take seconds; the roads
# through the real program, up to about a minute, ask for more).
set(LUMORA_TEST_TIMEOUT 300)

# The test programs ThreadSanitizer runs: a tree built for it builds only these and what they link.
add_custom_target(threaded_tests)

# lumora_add_test(<name> LABEL <subsystem> SOURCES ... [LIBRARIES ...] [DISPLAY] [OWN_DISPLAY] [THREADED] [TIMEOUT <s>])
#   DISPLAY:  needs an X display (run under Xvfb, also with the sanitizers)
#   OWN_DISPLAY: needs an X display no other test uses, for input pressed through the server
#   THREADED: also run under ThreadSanitizer
#   TIMEOUT:  seconds each test may run, when LUMORA_TEST_TIMEOUT is not enough
function(lumora_add_test name)
  cmake_parse_arguments(ARG "DISPLAY;OWN_DISPLAY;THREADED" "LABEL;TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${LUMORA_TEST_TIMEOUT})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  set(labels ${ARG_LABEL})
  set(environment "")
  if(ARG_OWN_DISPLAY)
    set(ARG_DISPLAY ON)
    # The emulator prefixes the test's command, discovery included.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/own-display)
  endif()
  if(ARG_DISPLAY)
    list(APPEND labels display)
    # Xvfb has no accessibility bus; GTK's bridge to it would only wait and leak.
    list(APPEND environment NO_AT_BRIDGE=1)
    if(LUMORA_SANITIZE MATCHES "address")
      list(APPEND environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/sanitizers/lsan.supp")
    endif()
    if(LUMORA_SANITIZE MATCHES "thread")
      list(APPEND environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/sanitizers/tsan.supp")
    endif()
  endif()
  if(ARG_THREADED)
    list(APPEND labels threaded)
    add_dependencies(threaded_tests ${name})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60)
  # Discovery splits a list given as a property value, so the labels are set by a script of our own
  # that runs after the discovered tests are defined.
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  # A program left unbuilt (the ThreadSanitizer tree builds only the threaded ones) defines no tests.
  file(WRITE ${label_script}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\" ENVIRONMENT \"${environment}\" TIMEOUT ${ARG_TIMEOUT})\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

set(LUMORA_FUZZ_SECONDS 180 CACHE STRING "Length of each fuzz target's session (ctest -C Fuzz -L fuzz-session)")
if(LUMORA_LIBFUZZER)
  add_custom_target(fuzz_targets)
endif()

# lumora_add_fuzz_target(<name> LABEL <subsystem> SOURCES ... [LIBRARIES ...] CORPUS <dir>)
# The target defines LLVMFuzzerTestOneInput. Without libFuzzer it links a small driver
# that feeds it every file of the corpus, and that run is an ordinary test.
# With libFuzzer the target also has a session, run only in the Fuzz test configuration: it
# starts from the corpus and keeps what it finds, and any crashing input, in the build tree.
function(lumora_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "LABEL;CORPUS" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
  if(LUMORA_LIBFUZZER)
    # Compiled as every file here is (-fsanitize=fuzzer-no-link); the link adds libFuzzer's main.
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/SanitizerOptions.cpp)
    add_dependencies(fuzz_targets ${name})
    add_test(NAME ${name}.corpus COMMAND ${name} -runs=0 ${ARG_CORPUS})
    set(found ${CMAKE_BINARY_DIR}/fuzz/found/${name})
    set(crashes ${CMAKE_BINARY_DIR}/fuzz/crashes)
    file(MAKE_DIRECTORY ${found} ${crashes})
    add_test(NAME ${name}.session CONFIGURATIONS Fuzz
      COMMAND ${name} -max_total_time=${LUMORA_FUZZ_SECONDS} -timeout=60 -print_final_stats=1
              -artifact_prefix=${crashes}/${name}- ${found} ${ARG_CORPUS})
    math(EXPR limit "${LUMORA_FUZZ_SECONDS} + 300")
    set_tests_properties(${name}.session PROPERTIES LABELS "${ARG_LABEL};fuzz-session" TIMEOUT ${limit})
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/corpus_main.cpp)
    add_test(NAME ${name}.corpus COMMAND ${name} ${ARG_CORPUS})
  endif()
  set_tests_properties(${name}.corpus PROPERTIES LABELS "${ARG_LABEL};fuzz" TIMEOUT ${LUMORA_TEST_TIMEOUT})
endfunction()
