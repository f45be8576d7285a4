/*
 * Checks two ways of keeping one long-lived object: a singleton template that finds or creates its
 * instance, and a component that keeps its node across scenes, one per tag. Both use static or
 * cross-scene state, so the tests also cover retirement, a restarted application and duplicates.
 */
#include <gtest/gtest.h>

#include "engine/scene/Find.h"
#include "framework/DDOL.h"
#include "framework/Singleton.h"
#include "support/EngineFixture.h"

namespace {

class Service : public StandardModule::Singleton<Service> {
public:
    int value = 0;
};

class SingletonTest : public testsupport::EngineTest {
protected:
    SingletonTest() { engine::ComponentRegistry::Get().Register<Service>("Service"); }
};

TEST_F(SingletonTest, CreatesANamedSurvivingInstanceOnFirstUse) {
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetNode()->name, "Service (Singleton)");
    EXPECT_EQ(s->GetNode()->GetScene(), engine::SceneGraph::Get().DontDestroyScene());
    EXPECT_EQ(Service::Instance(), s);
}

TEST_F(SingletonTest, FindsAnInstanceAlreadyInTheSceneAndDisablesASecondOne) {
    // Placed before the first Instance() call, so the accessor must adopt this component instead
    // of creating its own.
    Service* placed = engine::Node::Create("Placed")->AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), placed);
    Service* second = engine::Node::Create("Second")->AddComponent<Service>();
    // The duplicate is disabled as soon as it is added, without waiting for a frame, and the first
    // instance stays in charge.
    EXPECT_FALSE(second->Enabled());
    EXPECT_EQ(Service::Instance(), placed);
}

TEST_F(SingletonTest, AfterRetireTheAccessorLogsAndReturnsNull) {
    Service* s = Service::Instance();
    engine::Handle<Service> handle(s);
    Service::Retire();
    // Gives the destruction a frame to complete before the handle is checked.
    Frame();
    EXPECT_FALSE(handle);
    // Once retired, the accessor must not create a replacement, so callers that run during
    // shutdown have to expect null.
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains("[Singleton] Instance 'Service' already destroyed. Returning null."));
}

TEST_F(SingletonTest, ANewApplicationStartsWithoutAnInstanceOrRetirement) {
    // Retirement outlives the instance, so without a reset on restart the next application would
    // only ever get null.
    Service::Retire();
    Restart();
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
}

class DdolTest : public testsupport::EngineTest {};

TEST_F(DdolTest, KeepsItsNodeOncePerTagAndExplainsMissingTags) {
    engine::Node* first = engine::Node::Create("Manager");
    first->tag = "GameManager";
    // The tag is set after AddComponent, which works because the component acts on it only once a
    // frame runs.
    first->AddComponent<DDOL>()->ddolTag = "GameManager";
    Frame();
    EXPECT_EQ(first->GetScene(), engine::SceneGraph::Get().DontDestroyScene());

    engine::Node* dup = engine::Node::Create("Manager copy");
    dup->tag = "GameManager";
    dup->AddComponent<DDOL>()->ddolTag = "GameManager";
    // The duplicate is deleted during the frames below, so only a handle can be tested afterwards.
    engine::Handle<engine::Node> dupHandle(dup);
    Frame(2);
    EXPECT_FALSE(dupHandle) << "a second carrier of the tag destroys itself";

    engine::Node::Create("Untagged")->AddComponent<DDOL>();
    engine::Node* wrong = engine::Node::Create("Wrong");
    // The component expects "Audio" but the node never gets that tag. The mismatch is logged and
    // the node stays in its own scene.
    wrong->AddComponent<DDOL>()->ddolTag = "Audio";
    engine::Node* free = engine::Node::Create("Free");
    auto* keepAll = free->AddComponent<DDOL>();
    // With duplicate removal off, no tag is needed and the node is kept as it is.
    keepAll->destroyDuplicates = false;
    Frame();
    EXPECT_TRUE(logs.Contains("Forgot to define DDOL tag for Untagged!"));
    EXPECT_TRUE(logs.Contains("Forgot to tag Wrong with Audio!"));
    EXPECT_NE(wrong->GetScene(), engine::SceneGraph::Get().DontDestroyScene());
    EXPECT_EQ(free->GetScene(), engine::SceneGraph::Get().DontDestroyScene());
}

}  // namespace
