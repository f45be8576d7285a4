# The shell's screens drawn by the real SDL backend: the game's components and
# content with text measured as a player's screen shows it.
if(TARGET tessivo_engine_sdl)
  tessivo_tests(tessivo_ui_sdl_tests DIRS ui_sdl DEPS tessivo_game tessivo_engine_sdl)
  target_sources(tessivo_ui_sdl_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../sdl/LeakSuppressions.cpp)
endif()
