/*
 * Checks that the handler is a single instance, answers -1 for a key that was not stored, and
 * shares one store with ZoltPrefs while ZoltPrefs::GetPrefs() stays empty.
 */
#include "persistence/PlayerPrefsHandler.h"

#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "persistence/ZoltPrefs.h"
#include "support/EngineFixture.h"

namespace {

using StandardModule::Utils::PlayerPrefsHandler;

class PlayerPrefsHandlerTest : public testsupport::EngineTest {};

TEST_F(PlayerPrefsHandlerTest, ReadsAndWritesTheStoreWithoutTheMirror) {
    PlayerPrefsHandler& handler = PlayerPrefsHandler::Instance();
    EXPECT_EQ(&handler, &PlayerPrefsHandler::Instance());
    EXPECT_EQ(handler.GetCustomSavedPlayerPrefValue("custom"), -1);
    // Reading a missing key must not create it: the -1 is an answer, not a stored value.
    EXPECT_FALSE(App().Prefs().HasKey("custom"));
    handler.SetCustomSavedPlayerPrefValue("custom", 0);
    EXPECT_EQ(handler.GetCustomSavedPlayerPrefValue("custom"), 0) << "a stored 0 is not absence";
    EXPECT_TRUE(ZoltPrefs::GetPrefs().empty());
    EXPECT_EQ(ZoltPrefs::GetInt("custom", -5), 0) << "one store under both";
}

}  // namespace
