// Scenes whose keys have the wrong type, numbers beyond what a field holds,
// and nesting deeper than any scene we ship: each is built with a fallback
// and a log line naming the key, or refused whole, never a crash.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonLimits.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "support/EngineFixture.h"

namespace {

// Test component with an int, a float and a byte field, so that range checks can be tried on three
// widths.
class Counter : public engine::Component {
public:
    // The defaults are not zero, so a test can tell a field that kept its value from one that was
    // zeroed or clamped.
    int count = 7;
    float weight = 0.5f;
    std::uint8_t small = 3;
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("count", count);
        v.Field("weight", weight);
        v.Field("small", small);
    }
};

// One row of the table below: the input, the expected log text and a check on the built root node.
struct SceneCase {
    const char* name;
    const char* node;    // one root node, as JSON
    const char* logged;  // a fragment of the expected log line; empty: no error
    std::function<void(const engine::Node&)> check;
};

class SceneLoaderInputTest : public testsupport::EngineTest {
protected:
    SceneLoaderInputTest() : EngineTest(1.0 / 60.0, TESSIVO_TEST_CONTENT_DIR) {
        // Has to happen before a scene is built, since the loader finds component types by this
        // name. The content directory passed to the base is where the template case gets
        // templates/Tile.json from.
        engine::ComponentRegistry::Get().Register<Counter>("Counter");
    }
    // Wraps a single node in a scene document. The text must be valid JSON, because parse throws
    // on anything else; the tests are about wrong types, not wrong syntax.
    std::unique_ptr<engine::Scene> Build(const std::string& rootJson) {
        return engine::SceneLoader::BuildScene(
            nlohmann::json::parse(R"({"roots": [)" + rootJson + "]}"), "Input");
    }
};

// Gives null when the node has no Counter, and the checks use the result directly, so call it only
// for rows that list a Counter component.
Counter* CounterOf(const engine::Node& n) {
    return n.GetComponent<Counter>();
}

TEST_F(SceneLoaderInputTest, WronglyTypedKeysFallBackAndNameTheKey) {
    // The integer rows sit right at the edges: 2147483648 is one above the largest int and
    // -2147483649 one below the smallest, while -2147483648 still fits and is stored. A refused
    // number leaves the field's default, such as 7, and is not clamped. A refused name falls back
    // to "Node", or to the template's own name when there is one.
    const SceneCase cases[] = {
        {"name is a number", R"({"name": 5})", R"(key "name" must be a string, got 5)",
         [](const engine::Node& n) { EXPECT_EQ(n.name, "Node"); }},
        {"active is a string", R"({"name": "A", "active": "yes"})",
         R"(key "active" must be a boolean, got "yes")",
         [](const engine::Node& n) { EXPECT_TRUE(n.ActiveSelf()); }},
        {"tag is an array", R"({"name": "A", "tag": [1]})", R"(key "tag" must be a string)",
         [](const engine::Node& n) { EXPECT_EQ(n.tag, ""); }},
        {"component type is a number", R"({"name": "A", "components": [{"type": 7}]})",
         R"(key "type" must be a string, got 7)",
         [](const engine::Node& n) { EXPECT_TRUE(n.Components().empty()); }},
        {"component is not an object", R"({"name": "A", "components": [3]})",
         "a component must be an object",
         [](const engine::Node& n) { EXPECT_TRUE(n.Components().empty()); }},
        {"enabled is a string",
         R"({"name": "A", "components": [{"type": "Counter", "enabled": "no"}]})",
         R"(key "enabled" must be a boolean)",
         [](const engine::Node& n) { EXPECT_TRUE(CounterOf(n)->Enabled()); }},
        {"template is a number", R"({"name": "A", "template": 9})",
         R"(key "template" must be a string, got 9)",
         [](const engine::Node& n) { EXPECT_EQ(n.name, "A"); }},
        {"a template copy's name is a number", R"({"name": 5, "template": "templates/Tile.json"})",
         R"(key "name" must be a string, got 5)",
         [](const engine::Node& n) { EXPECT_EQ(n.name, "Tile"); }},
        {"int field beyond int",
         R"({"name": "A", "components": [{"type": "Counter", "count": 2147483648}]})",
         "Counter.count: cannot use value 2147483648",
         [](const engine::Node& n) { EXPECT_EQ(CounterOf(n)->count, 7); }},
        {"int field below int",
         R"({"name": "A", "components": [{"type": "Counter", "count": -2147483649}]})",
         "Counter.count: cannot use value",
         [](const engine::Node& n) { EXPECT_EQ(CounterOf(n)->count, 7); }},
        {"int field 1e300", R"({"name": "A", "components": [{"type": "Counter", "count": 1e300}]})",
         "Counter.count: cannot use value",
         [](const engine::Node& n) { EXPECT_EQ(CounterOf(n)->count, 7); }},
        {"int field at INT_MIN",
         R"({"name": "A", "components": [{"type": "Counter", "count": -2147483648}]})", "",
         [](const engine::Node& n) { EXPECT_EQ(CounterOf(n)->count, INT32_MIN); }},
        {"byte field 256", R"({"name": "A", "components": [{"type": "Counter", "small": 256}]})",
         "Counter.small: cannot use value 256",
         [](const engine::Node& n) { EXPECT_EQ(CounterOf(n)->small, 3); }},
        {"float field 1e300",
         R"({"name": "A", "components": [{"type": "Counter", "weight": 1e300}]})",
         "Counter.weight: cannot use value",
         [](const engine::Node& n) { EXPECT_EQ(CounterOf(n)->weight, 0.5f); }},
        {"rect numbers beyond float",
         R"({"name": "A", "rect": {"pos": [1e300, 2], "rot": -1e300}})", "",
         [](const engine::Node& n) {
             // 1e300 is a valid double but far above the float limit of about 3.4e38. The position
             // falls back as a pair: the usable 2 is dropped together with the bad x.
             EXPECT_EQ(n.transform.AnchoredPosition(), engine::Vector2(0, 0));
             EXPECT_EQ(n.transform.LocalRotation(), 0.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so a line logged by an earlier row cannot satisfy this one.
        testsupport::LogCapture log;
        auto scene = Build(c.node);
        // The ASSERTs guard the access to Roots()[0] below.
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->Roots().size(), 1u);
        c.check(*scene->Roots()[0]);
        // An empty text means the row must load without any content message, which the other
        // branch checks.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
        } else {
            EXPECT_FALSE(log.Contains("[Content]"));
        }
    }
}

// Builds a chain of `levels` nodes, each the only child of the one before, with an empty node {}
// at the bottom. Nested(1) gives {"roots":[{"name":"n","children":[{}]}]}. In JSON terms the depth
// is 2 * levels + 3: document, roots array, two per node, and the innermost {}.
std::string Nested(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name":"n","children":[)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return R"({"roots":[)" + s + "]}";
}

TEST_F(SceneLoaderInputTest, ASceneNestedTwentyThousandLevelsIsRefusedWhole) {
    // 2 * 20000 + 3 = 40003 levels of JSON. Code that walked this by recursion could exhaust the
    // stack, so the depth has to be refused before any nodes are built.
    const std::string text = Nested(20000);
    testsupport::LogCapture log;
    // Straight from a document, and through the content reader.
    EXPECT_EQ(engine::SceneLoader::BuildScene(nlohmann::json::parse(text), "Deep"), nullptr);
    EXPECT_TRUE(log.Contains("scene Deep nests deeper than 100 levels"));
    // The reader takes the text itself and names the path in its message, while BuildScene above
    // gets a parsed document and names the scene.
    EXPECT_FALSE(engine::Resources::ParseJson(text, "scenes/Deep.json"));
    EXPECT_TRUE(log.Contains("scenes/Deep.json nests deeper than 100 levels"));
    EXPECT_EQ(
        engine::SceneLoader::BuildTemplate(nlohmann::json::parse(text), "templates/Deep.json"),
        nullptr);
}

TEST_F(SceneLoaderInputTest, NestingUpToTheLimitStillBuilds) {
    // The document and its roots array are two levels; each node and its children two more.
    const int levels = static_cast<int>(engine::JsonLimits::kMaxDepth - 3) / 2;
    auto scene = engine::SceneLoader::BuildScene(nlohmann::json::parse(Nested(levels)), "Deep");
    ASSERT_NE(scene, nullptr);
    int depth = 0;
    // Follows the first child down to the empty node, which has no children and ends the loop. It
    // counts steps, not nodes, so the result equals `levels` although the chain has one node more.
    for (const engine::Node* n = scene->Roots()[0].get(); n->ChildCount() > 0; n = n->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, levels);
}

TEST_F(SceneLoaderInputTest, ContentJsonThatNoDoubleHoldsIsMalformedNotACrash) {
    testsupport::LogCapture log;
    // The largest double is about 1.8e308, so 1e400 already fails in the parser, unlike the 1e300
    // in the table, which parses and is refused field by field. The reader has to turn that
    // failure into a false result and a log line instead of letting an exception out.
    EXPECT_FALSE(engine::Resources::ParseJson(R"({"size": 1e400})", "data/Big.json"));
    EXPECT_TRUE(log.Contains("malformed JSON in data/Big.json"));
}

}  // namespace
