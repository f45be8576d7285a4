# The program as a desktop installs and runs it: an install into a fresh prefix
# played from elsewhere, its desktop entry, metadata, icons and manual checked by
# the desktop's own validators, and its window under a real X server and window
# manager.
if(NOT TARGET tessivo)
  return()
endif()

add_executable(tessivo_desktop_tests ${CMAKE_CURRENT_LIST_DIR}/InstallTest.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/e2e/TessivoProgram.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
target_include_directories(tessivo_desktop_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                           ${CMAKE_CURRENT_SOURCE_DIR}/e2e ${CMAKE_SOURCE_DIR})
target_link_libraries(tessivo_desktop_tests PRIVATE tessivo_framework GTest::gtest GTest::gmock)
add_dependencies(tessivo_desktop_tests tessivo tessivo_icons)
target_compile_definitions(tessivo_desktop_tests PRIVATE
  TESSIVO_BINARY="$<TARGET_FILE:tessivo>"
  TESSIVO_E2E_DIR="${CMAKE_CURRENT_SOURCE_DIR}/e2e"
  TESSIVO_CONTENT_DIR="${TESSIVO_CONTENT_DIR}"
  TESSIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  TESSIVO_BUILD_DIR="${CMAKE_BINARY_DIR}"
  TESSIVO_CMAKE="${CMAKE_COMMAND}"
  TESSIVO_DESKTOP_ID="${TESSIVO_DESKTOP_ID}"
  TESSIVO_VERSION="${PROJECT_VERSION}")
gtest_discover_tests(tessivo_desktop_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

find_package(Python3 COMPONENTS Interpreter REQUIRED)
foreach(name IN ITEMS RemembersItsSizeAndPlace TogglesFullscreenAndBack
                      OpensFullscreenWhenItEndedSo IgnoresAPlaceOffTheDisplay ShowsTheGameIcon)
  add_test(NAME DesktopWindow.${name}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/window_test.py
                   --binary $<TARGET_FILE:tessivo> WindowTest.test_${name})
  set_tests_properties(DesktopWindow.${name} PROPERTIES TIMEOUT 300)
endforeach()
