# End-to-end tests: a test program that starts the real tessivo binary headless
# with scripts, saved state and garbage files, and reads its dumps and screenshots.
if(NOT TARGET tessivo)
  return()
endif()

file(GLOB e2e_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(tessivo_e2e_tests ${e2e_sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
target_include_directories(tessivo_e2e_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR})
target_link_libraries(tessivo_e2e_tests PRIVATE tessivo_framework GTest::gtest GTest::gmock)
# Screenshots are compared pixel by pixel.
if(TARGET tessivo_engine_sdl)
  target_link_libraries(tessivo_e2e_tests PRIVATE tessivo_engine_sdl)
endif()
add_dependencies(tessivo_e2e_tests tessivo)
target_compile_definitions(tessivo_e2e_tests PRIVATE
  TESSIVO_BINARY="$<TARGET_FILE:tessivo>"
  TESSIVO_E2E_DIR="${CMAKE_CURRENT_LIST_DIR}"
  TESSIVO_CONTENT_DIR="${TESSIVO_CONTENT_DIR}"
  TESSIVO_STREAMING_ASSETS_DIR="${TESSIVO_STREAMING_ASSETS_DIR}")
# The analytics kill test makes a hundred short runs; it gets a test entry with room for
# a loaded machine.
gtest_discover_tests(tessivo_e2e_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                     TEST_FILTER "-AnalyticsEndToEndTest.KillsAtRandomMomentsLoseAndDuplicateNoEvent")
add_test(NAME AnalyticsEndToEndTest.KillsAtRandomMomentsLoseAndDuplicateNoEvent
         COMMAND tessivo_e2e_tests
                 --gtest_filter=AnalyticsEndToEndTest.KillsAtRandomMomentsLoseAndDuplicateNoEvent)
set_tests_properties(AnalyticsEndToEndTest.KillsAtRandomMomentsLoseAndDuplicateNoEvent
                     PROPERTIES TIMEOUT 1200)
# The saved game under SIGKILL at random moments: a few kills in the suite; run
# tests/e2e/kill_test.py by hand with --kills 100 for the full figure.
find_package(Python3 COMPONENTS Interpreter QUIET)
if(Python3_Interpreter_FOUND)
  add_test(NAME KillTest.AKilledGameContinuesFromItsLastSave
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/kill_test.py
                   --binary $<TARGET_FILE:tessivo> --kills 3 --seed 5)
  set_tests_properties(KillTest.AKilledGameContinuesFromItsLastSave PROPERTIES TIMEOUT 120)
endif()
