/*
 * Checks that the experiment key wraps the name in fixed text and upper-cases its letters only:
 * digits, dashes and underscores stay, and an empty name leaves two dashes together.
 */
#include "persistence/FrameworkPrefKeys.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(FrameworkPrefKeysTest, ExperimentKeysUpperCaseTheName) {
    const std::pair<const char*, const char*> cases[] = {
        {"newTray", "experiment-NEWTRAY-lastValue"},
        {"AB_test-2", "experiment-AB_TEST-2-lastValue"},
        {"", "experiment--lastValue"},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(FrameworkPrefKeys::ExperimentLastValue(name), key);
}

}  // namespace
