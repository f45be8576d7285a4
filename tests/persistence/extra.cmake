# Helper programs of the persistence tests.
if(NOT TARGET tessivo_framework_tests)
  return()
endif()

# The crash-test children have their own main(); the test program's recursive
# glob also picks up child/, so their sources are taken back out of it.
set(child_dir "${CMAKE_CURRENT_LIST_DIR}/child/")
get_target_property(framework_test_sources tessivo_framework_tests SOURCES)
set(kept_sources)
foreach(source IN LISTS framework_test_sources)
  string(FIND "${source}" "${child_dir}" at)
  if(NOT at EQUAL 0)
    list(APPEND kept_sources "${source}")
  endif()
endforeach()
set_property(TARGET tessivo_framework_tests PROPERTY SOURCES ${kept_sources})

# A child program <target> from child/<source>, whose path the tests get as <define>.
function(tessivo_crash_child target source define)
  add_executable(${target} ${child_dir}${source})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE tessivo_framework)
  add_dependencies(tessivo_framework_tests ${target})
  target_compile_definitions(tessivo_framework_tests PRIVATE ${define}="$<TARGET_FILE:${target}>")
endfunction()

tessivo_crash_child(tessivo_prefs_crash_child PrefsCrashChild.cpp TESSIVO_PREFS_CRASH_CHILD)
tessivo_crash_child(tessivo_save_crash_child SaveCrashChild.cpp TESSIVO_SAVE_CRASH_CHILD)
