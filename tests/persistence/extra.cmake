# Helper programs of the persistence tests.
if(NOT TARGET tessivo_framework_tests)
  return()
endif()

# The crash-test child has its own main(); the test program's recursive glob
# also picks up child/, so its sources are taken back out of the test program.
set(prefs_child_dir "${CMAKE_CURRENT_LIST_DIR}/child/")
get_target_property(framework_test_sources tessivo_framework_tests SOURCES)
set(kept_sources)
foreach(source IN LISTS framework_test_sources)
  string(FIND "${source}" "${prefs_child_dir}" at)
  if(NOT at EQUAL 0)
    list(APPEND kept_sources "${source}")
  endif()
endforeach()
set_property(TARGET tessivo_framework_tests PROPERTY SOURCES ${kept_sources})

add_executable(tessivo_prefs_crash_child ${prefs_child_dir}PrefsCrashChild.cpp)
target_include_directories(tessivo_prefs_crash_child PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessivo_prefs_crash_child PRIVATE tessivo_framework)
add_dependencies(tessivo_framework_tests tessivo_prefs_crash_child)
target_compile_definitions(tessivo_framework_tests PRIVATE
  TESSIVO_PREFS_CRASH_CHILD="$<TARGET_FILE:tessivo_prefs_crash_child>")

add_executable(tessivo_save_crash_child ${prefs_child_dir}SaveCrashChild.cpp)
target_include_directories(tessivo_save_crash_child PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessivo_save_crash_child PRIVATE tessivo_framework)
add_dependencies(tessivo_framework_tests tessivo_save_crash_child)
target_compile_definitions(tessivo_framework_tests PRIVATE
  TESSIVO_SAVE_CRASH_CHILD="$<TARGET_FILE:tessivo_save_crash_child>")
