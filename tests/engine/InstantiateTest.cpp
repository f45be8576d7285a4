/*
 * Fills a small node tree with known values, then checks that they come through Instantiate,
 * through a dump to JSON and back, and through the colour codec. The fixture constructor builds
 * the source tree anew for each test, and the tests compare copies or reloaded components with it.
 * Everything::Reflect is the shared route: dumping and loading call it with a visitor, and a copy
 * carries over just the fields it names. PathRefCodec writes node handles as path strings and
 * looks them up again on load, while the colour test passes a stub that resolves no references.
 */
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/reflect/EnumNames.h"
#include "engine/scene/Find.h"
#include "engine/scene/PathRefCodec.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

enum class Flavour { Plain, Spicy };

// Needs no base class: a non-virtual Reflect is enough for a nested value, alone or in a vector.
// It must stay an aggregate, since the fixture fills it with braces, as in {7, {"a", "b"}}.
struct Record {
    int count = 0;
    std::vector<std::string> names;
    void Reflect(engine::FieldVisitor& v) {
        v.Field("count", count);
        v.Field("names", names);
    }
};

/// One field of every kind the reflection supports.
class Everything : public engine::Component {
public:
    bool flag = false;
    int number = 0;
    float ratio = 0;
    std::string text;
    Flavour flavour = Flavour::Plain;
    engine::Vector2 point{};
    engine::Color tint{};
    std::vector<int> list;
    Record record;
    std::vector<Record> records;
    engine::Handle<engine::Node> inside;    // a node of the copied tree
    engine::Handle<engine::Node> outside;   // a node elsewhere
    engine::Handle<engine::Image> picture;  // a component of the copied tree
    // Absent from Reflect, so the source holds 9 while a copy still reads the initial 0.
    int notReflected = 0;

    // These strings become the JSON keys, and the tests below look up "flavour", "inside", "tint"
    // and "number" by them. Renaming one here means renaming it there too.
    void Reflect(engine::FieldVisitor& v) override {
        v.Field("flag", flag);
        v.Field("number", number);
        v.Field("ratio", ratio);
        v.Field("text", text);
        v.Field("flavour", flavour);
        v.Field("point", point);
        v.Field("tint", tint);
        v.Field("list", list);
        v.Field("record", record);
        v.Field("records", records);
        v.Field("inside", inside);
        v.Field("outside", outside);
        v.Field("picture", picture);
    }
};

}  // namespace

// The unnamed namespace is closed around this line so that the macro expands at file scope, where
// Flavour can still be named. The strings are the content form of the values: Spicy is dumped as
// "Spicy", and an unlisted word such as "Sour" fails to load.
ENGINE_ENUM_NAMES(Flavour, {Flavour::Plain, "Plain"}, {Flavour::Spicy, "Spicy"});

namespace {

class InstantiateTest : public testsupport::EngineTest {
protected:
    InstantiateTest() {
        // Created without a parent, so it lies outside the tree under Shape and stands for a
        // target that a copy must not remap.
        elsewhere = engine::Node::Create("Elsewhere");
        original = engine::Node::Create("Shape");
        child = engine::Node::Create("Cell", original);
        // Tag, position, inactive state and image colour are set so that the copy test can check
        // node state as well as component fields.
        child->tag = "cell";
        child->transform.SetAnchoredPosition({100, -100});
        child->SetActive(false);
        auto* image = child->AddComponent<engine::Image>();
        image->color = {0.5f, 0.25f, 1, 0.75f};
        e = original->AddComponent<Everything>();
        e->flag = true;
        e->number = 42;
        e->ratio = 0.5f;
        e->text = "hello";
        e->flavour = Flavour::Spicy;
        e->point = {1, 2};
        e->tint = {1, 0, 0, 1};
        e->list = {3, 1, 4};
        e->record = {7, {"a", "b"}};
        e->records = {{1, {"x"}}, {2, {}}};
        // Two handles point into the tree and one points out of it. Instantiate has to redirect
        // `inside` and `picture` to the copies but leave `outside` as it is.
        e->inside = child;
        e->outside = elsewhere;
        e->picture = image;
        e->notReflected = 9;
    }
    engine::Node* elsewhere;
    engine::Node* original;
    engine::Node* child;
    Everything* e;
};

TEST_F(InstantiateTest, CopyIsNamedCloneAndCopiesEveryReflectedField) {
    engine::Node* copy = engine::Instantiate(original);
    EXPECT_EQ(copy->name, "Shape(Clone)");
    auto* c = copy->GetComponent<Everything>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->number, 42);
    // 0.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(c->ratio, 0.5f);
    EXPECT_EQ(c->text, "hello");
    EXPECT_EQ(c->flavour, Flavour::Spicy);
    EXPECT_EQ(c->point, (engine::Vector2{1, 2}));
    EXPECT_EQ(c->tint, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(c->list, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(c->record.count, 7);
    EXPECT_EQ(c->record.names, (std::vector<std::string>{"a", "b"}));
    // An ASSERT, because the next line indexes the vector and must not run on an empty one.
    ASSERT_EQ(c->records.size(), 2u);
    EXPECT_EQ(c->records[0].names, (std::vector<std::string>{"x"}));
    EXPECT_EQ(c->notReflected, 0) << "only reflected fields are copied";

    engine::Node* copiedChild = copy->Find("Cell");
    ASSERT_NE(copiedChild, nullptr);
    // Only the root of the copy gets the "(Clone)" suffix; the child keeps its name, so a lookup
    // by path works in the copy as in the source.
    EXPECT_EQ(copiedChild->name, "Cell");
    EXPECT_EQ(copiedChild->tag, "cell");
    EXPECT_FALSE(copiedChild->ActiveSelf());
    EXPECT_EQ(copiedChild->transform.AnchoredPosition(), (engine::Vector2{100, -100}));
    EXPECT_EQ(copiedChild->GetComponent<engine::Image>()->color,
              (engine::Color{0.5f, 0.25f, 1, 0.75f}));

    EXPECT_EQ(c->inside.Get(), copiedChild) << "references inside the tree point to the copies";
    EXPECT_EQ(c->picture.Get(), copiedChild->GetComponent<engine::Image>());
    EXPECT_EQ(c->outside.Get(), elsewhere) << "references outside the tree are kept";
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheCopysComponentUnderTheParent) {
    engine::Node* parent = engine::Node::Create("Slot");
    // Given a component, Instantiate copies the node it sits on and returns the matching component
    // of the copy, not `e` itself.
    Everything* copy = engine::Instantiate(e, parent);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, e);
    EXPECT_EQ(copy->GetNode()->Parent(), parent);
}

TEST_F(InstantiateTest, DumpWritesPathsAndLoadReadsThemBack) {
    // Both roots are listed because `e` holds handles into each: `inside` and `picture` under
    // Shape, `outside` to Elsewhere.
    engine::PathRefCodec refs(original, {original, elsewhere}, "test");
    const auto json = engine::DumpFields([&](engine::FieldVisitor& v) { e->Reflect(v); }, refs);
    EXPECT_EQ(json["flavour"], "Spicy");
    EXPECT_EQ(json["inside"], "/Shape/Cell");
    // One byte per channel, alpha last: {1, 0, 0, 1} gives ff, 00, 00, ff.
    EXPECT_EQ(json["tint"], "#ff0000ff");

    Everything* fresh = engine::Node::Create("Fresh")->AddComponent<Everything>();
    ASSERT_TRUE(engine::LoadFields(
        json, [&](engine::FieldVisitor& v) { fresh->Reflect(v); }, refs, "Everything"));
    // Fresh is a separate root, yet the path leads to the original Cell: loading resolves paths
    // among the codec's roots and does no remapping as Instantiate does.
    EXPECT_EQ(fresh->inside.Get(), child);
    EXPECT_EQ(fresh->records[0].count, 1);
}

TEST_F(InstantiateTest, BadContentValuesAreLoggedAndLeaveTheField) {
    engine::PathRefCodec refs(original, {original}, "scene X");
    // Since each inner pair starts with a string, nlohmann reads this list as an object with four
    // keys, not as an array of arrays.
    nlohmann::json bad = {
        {"number", "many"}, {"flavour", "Sour"}, {"inside", "/Shape/Nope"}, {"typo", 1}};
    Everything* fresh = engine::Node::Create("Fresh")->AddComponent<Everything>();
    // Differs from the initial 0, so the check below can tell a field left alone from one that was
    // reset.
    fresh->number = 5;
    EXPECT_FALSE(engine::LoadFields(
        bad, [&](engine::FieldVisitor& v) { fresh->Reflect(v); }, refs, "Everything"));
    EXPECT_EQ(fresh->number, 5);
    EXPECT_EQ(fresh->flavour, Flavour::Plain);
    // The prefix joins the codec's location, the type name given to LoadFields and the field name.
    // The next two checks show that loading goes on after a bad value, as later problems are
    // logged too.
    EXPECT_TRUE(logs.Contains("scene X Everything.number"));
    EXPECT_TRUE(logs.Contains("no node at \"/Shape/Nope\""));
    EXPECT_TRUE(logs.Contains("unknown field \"typo\""));
}

TEST(ColorCodecTest, ReadsTheWrittenFormsAndRefusesOthers) {
    // Load and Dump take a RefCodec for fields that hold handles. A colour has none, so null
    // results will do.
    struct NoRefs : engine::RefCodec {
        nlohmann::json EncodeNode(const engine::Node*) override { return nullptr; }
        nlohmann::json EncodeComponent(const engine::Component*) override { return nullptr; }
        engine::Node* DecodeNode(const nlohmann::json&) override { return nullptr; }
        engine::Component* DecodeComponent(const nlohmann::json&,
                                           bool (*)(const engine::Component*)) override {
            return nullptr;
        }
        std::string_view Location() const override { return ""; }
    } refs;
    using C = engine::FieldCodec<engine::Color>;
    engine::Color c;
    ASSERT_TRUE(C::Load("#ff8000", c, refs));
    // Hex 80 is 128, hence 128 / 255 for green. With no alpha digits, alpha becomes 1.
    EXPECT_EQ(c, (engine::Color{1, 128 / 255.0f, 0, 1}));
    ASSERT_TRUE(C::Load("#fff", c, refs));
    EXPECT_EQ(c, engine::Color::White());
    ASSERT_TRUE(C::Load(nlohmann::json::array({0.5, 0.5, 0.5, 0.25}), c, refs));
    EXPECT_EQ(c.a, 0.25f);
    EXPECT_FALSE(C::Load("red", c, refs));
    EXPECT_FALSE(C::Load("#12345", c, refs));
    // 128 / 255 is exactly the byte 80, so the hex form loses nothing. In the next check 0.5 * 255
    // = 127.5 fits no byte, so the colour is written as an array of numbers instead.
    EXPECT_EQ(C::Dump({1, 1, 1, 128 / 255.0f}, refs), "#ffffff80");
    EXPECT_EQ(C::Dump({1, 1, 1, 0.5f}, refs), nlohmann::json::array({1.0, 1.0, 1.0, 0.5}))
        << "kept exact";
}

}  // namespace
