# Each layer's include root holds only its own folders and those below it, so a header
# of a higher layer cannot be included. For each layer: one of its own headers compiles
# with exactly the layer's include roots and definitions, and a header one layer up is
# not found.
set(layer_cases
  "tessivo_engine|engine/core/Log.h|platform/NetworkStatus.h"
  "tessivo_platform|platform/NetworkStatus.h|framework/Singleton.h"
  "tessivo_framework_base|framework/ZoltGameManagerClock.h|persistence/ZoltPrefs.h"
  "tessivo_framework_base|framework/Singleton.h|services/NetworkInfo.h"
  "tessivo_persistence|persistence/ZoltPrefs.h|services/NetworkInfo.h"
  "tessivo_services|services/NetworkInfo.h|localization/LocalizationManager.h"
  "tessivo_localization|localization/LocalizationManager.h|analytics/PlayerStat.h"
  "tessivo_analytics|analytics/PlayerStat.h|startup/ZoltGameManagerBase.h"
  "tessivo_startup|startup/ZoltGameManagerBase.h|profile/ProfileManager.h"
  "tessivo_model|model/BoardModel.h|profile/SessionInfo.h"
  "tessivo_profile|profile/SessionInfo.h|core/GamePlay.h"
  "tessivo_core|core/GamePlay.h|supply/BlockZoltGameManager.h"
  "tessivo_supply|supply/BlockZoltGameManager.h|ui/UIController.h")
foreach(layer_case IN LISTS layer_cases)
  string(REPLACE "|" ";" parts "${layer_case}")
  list(GET parts 0 layer)
  list(GET parts 1 own)
  list(GET parts 2 above)
  set(includes "$<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>")
  set(definitions "$<TARGET_PROPERTY:${layer},INTERFACE_COMPILE_DEFINITIONS>")
  add_test(NAME Layers.${layer}.Cannot.${above}
    COMMAND ${CMAKE_COMMAND}
      -DCOMPILER=${CMAKE_CXX_COMPILER}
      "-DINCLUDES=$<JOIN:${includes},|>"
      "-DDEFINITIONS=$<JOIN:${definitions},|>"
      -DOWN=${own} -DABOVE=${above}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layers/${layer}
      -P ${CMAKE_CURRENT_LIST_DIR}/CompileInclude.cmake)
endforeach()
