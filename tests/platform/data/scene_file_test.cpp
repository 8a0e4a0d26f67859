/*
 * Feeds scene descriptions, mostly JSON written in the tests, to the engine's library and checks
 * the objects it builds or the located errors it returns. Gadget, registered as "TestGadget",
 * offers fields of many kinds and two operations that leave a trace in a counter. The fixture
 * registers it and points a TestEngine at the test data folder, where templates such as "lift" are
 * found. A table of faulty files goes through both building and checking, which must agree on the
 * first message; the remaining tests probe size limits and the reporting of several errors.
 */
#include "platform/data/scene_library.h"
#include "platform/data/schema.h"
#include "platform/services/temp_folder.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace gloam {
namespace {

class Gadget : public Component {
public:
    float fSpeed = 1;
    float fMass = 1;
    long iFar = 0;
    bool bOn = false;
    std::string strLabel;
    Vec3 target;
    GameObject* other = nullptr;
    Gadget* partner = nullptr;
    std::vector<GameObject*> group;
    ActionList onUse;
    // use() adds 1 and useOnly() adds 10, so the total tells which operation ran and how often.
    int uses = 0;
    void use() { ++uses; }
    void useOnly() { uses += 10; }
};

void registerGadget()
{
    // The registry is shared by the whole process while SetUp calls this for every test, so the
    // flag keeps the type from being added twice.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The strings given here are the keys that scene files use, and the type's name there differs
    // from the class name. A field without a Range gets the default of -100000..100000.
    // Range::above(0) leaves out 0 itself and keeps the default upper end of 100000, while iFar
    // widens its limit to a million.
    ComponentRegistry::global().add(Schema<Gadget>("TestGadget")
                                        .field("fSpeed", &Gadget::fSpeed)
                                        .field("fMass", &Gadget::fMass, Range::above(0))
                                        .field("iFar", &Gadget::iFar, Range::between(0, 1e6))
                                        .field("bOn", &Gadget::bOn)
                                        .field("strLabel", &Gadget::strLabel)
                                        .field("target", &Gadget::target)
                                        .field("other", &Gadget::other)
                                        .field("partner", &Gadget::partner)
                                        .field("group", &Gadget::group)
                                        .field("onUse", &Gadget::onUse)
                                        .op<&Gadget::use>("use")
                                        .op<&Gadget::useOnly>("useOnly"));
}

struct SceneFileTest : ::testing::Test {
    // Must stay above the engine, whose initialiser reads this path.
    std::filesystem::path assets = std::filesystem::path(GLOAM_TEST_FIXTURES) / "data";
    test::TestEngine t{assets.string()};
    void SetUp() override { registerGadget(); }
    std::vector<LoadError> build(const std::string& json)
    {
        // The name passed here stands in for a path and becomes the start of each error's text.
        return t.library().buildText(json, "bad.json", t.scene());
    }
};

TEST_F(SceneFileTest, FieldsReferencesAndActionListsAreBound)
{
    // Lift refers to Button, which comes later in the list, so references can only be bound once
    // the objects they name exist. A path starting with "/" counts from the scene's root, and
    // "./Door" from the object that holds the component.
    t.load(R"({"objects": [
      {"name": "Lift", "tag": "ELEVATOR", "layer": 17, "position": [1, 2, 0], "rotation": [0, 0, 30],
       "components": [{"type": "TestGadget", "fSpeed": 2.5, "iFar": 500000, "bOn": true, "strLabel": "up", "target": [3, 4],
                       "other": "/Lift/Door", "partner": "/Button", "group": ["/Lift", "/Lift/Door"],
                       "onUse": [{"target": "/Button", "component": "TestGadget", "op": "use"},
                                 {"target": "./Door", "component": "TestGadget", "op": "useOnly", "once": true}]}],
       "children": [{"name": "Door", "active": false, "components": [{"type": "TestGadget"}]}]},
      {"name": "Button", "components": [{"type": "TestGadget"}]}
    ]})");
    GameObject* lift = t.engine().find("Lift");
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->tag(), "ELEVATOR");
    EXPECT_EQ(lift->layer(), 17);
    EXPECT_NEAR(lift->transform().localEulerAngles().z, 30, 1e-4);
    auto* g = lift->getComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->typeName(), "TestGadget");
    EXPECT_FLOAT_EQ(g->fSpeed, 2.5f);
    EXPECT_EQ(g->iFar, 500000); // a declared range wider than the default
    EXPECT_TRUE(g->bOn);
    EXPECT_EQ(g->strLabel, "up");
    // The file gives only two numbers, and z is then 0.
    EXPECT_EQ(g->target, Vec3(3, 4, 0));
    ASSERT_NE(g->other, nullptr);
    EXPECT_EQ(g->other->name(), "Door");
    EXPECT_FALSE(g->other->activeSelf());
    ASSERT_NE(g->partner, nullptr);
    EXPECT_EQ(g->partner->gameObject().name(), "Button");
    ASSERT_EQ(g->group.size(), 2u);
    EXPECT_EQ(g->group[1], g->other);

    ASSERT_EQ(g->onUse.size(), 2u);
    // Two runs tell the entries apart. The plain one calls use() both times, so Button counts 2.
    // The one marked "once" calls useOnly() in the first run and then leaves the list, so Door
    // counts 10 and one entry remains. Door is inactive, which does not keep the operation from
    // running.
    g->onUse.run();
    g->onUse.run();
    EXPECT_EQ(g->partner->uses, 2);
    EXPECT_EQ(g->other->getComponent<Gadget>()->uses, 10);
    EXPECT_EQ(g->onUse.size(), 1u);
}

TEST_F(SceneFileTest, TemplatesWithOverrides)
{
    t.load(R"({"objects": [
      {"template": "lift", "name": "Lift A", "position": [5, 0, 0],
       "overrides": {"Cabin": {"components": [{"type": "TestGadget", "fSpeed": 9}]},
                     "": {"tag": "TRANSPORT"}}},
      {"template": "lift", "name": "Lift B"}
    ]})");
    GameObject* a = t.engine().find("Lift A");
    GameObject* b = t.engine().find("Lift B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "TRANSPORT");
    EXPECT_EQ(a->transform().position(), Vec3(5, 0, 0));
    GameObject* cabinA = a->children().at(0);
    GameObject* cabinB = b->children().at(0);
    // The override changes one field of the component the template already has. Lift A's cabin
    // gets 9 while Lift B's keeps the template's 0.5, and the cabin's other reference is still
    // bound in both.
    EXPECT_FLOAT_EQ(cabinA->getComponent<Gadget>()->fSpeed, 9);
    EXPECT_FLOAT_EQ(cabinB->getComponent<Gadget>()->fSpeed, 0.5f);
    // References inside a template point into their own instance.
    EXPECT_EQ(cabinA->getComponent<Gadget>()->other, a);
    EXPECT_EQ(cabinB->getComponent<Gadget>()->other, b);
    ASSERT_EQ(cabinB->getComponent<Gadget>()->onUse.size(), 1u);
    // The action's target also belongs to the instance: it is Lift B's own cabin, not Lift A's.
    EXPECT_EQ(cabinB->getComponent<Gadget>()->onUse[0].target, cabinB);
}

TEST_F(SceneFileTest, TemplateInstancedAtRunTime)
{
    t.load(R"({"objects": [{"name": "Pool"}]})");
    GameObject* pool = t.engine().find("Pool");
    // Works after the scene has loaded too: the new instance is placed under the given parent, and
    // its inner references are bound to itself.
    GameObject* made = t.library().instantiate(TemplateRef{"lift"}, t.scene(), pool);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), pool);
    EXPECT_EQ(made->children().at(0)->getComponent<Gadget>()->other, made);
}

struct ErrorCase {
    const char* name;
    std::string json;
    std::string expected; // the whole located message
};

// An object nested `levels` deep: {"name": "L1", "children": [{"name": "L2", ...}]}.
std::string nested(int levels)
{
    std::string s;
    // Opens one object per level and a children list in each but the innermost, leaving everything
    // unclosed.
    for (int i = 1; i <= levels; ++i)
        s += "{\"name\": \"L" + std::to_string(i) + "\"" + (i < levels ? ", \"children\": [" : "");
    // Closes from the inside out. With two levels, "}]" ends L2 and the list of L1, then "}" ends
    // L1.
    for (int i = 1; i <= levels; ++i)
        s += i < levels ? "}]" : "}";
    return R"({"objects": [)" + s + "]}";
}

// The path of the innermost object that nested() makes with the same count, such as "/L1/L2" for
// 2.
std::string deepPath(int levels)
{
    std::string s;
    for (int i = 1; i <= levels; ++i)
        s += "/L" + std::to_string(i);
    return s;
}

// Takes the fixture from SceneFileTest, so each row of the table gets a fresh engine and scene.
class LoaderErrors : public SceneFileTest, public ::testing::WithParamInterface<ErrorCase> {};

// Loading and --check read a file the same way: both refuse it with the same first message.
TEST_P(LoaderErrors, ReportFileObjectPathAndField)
{
    std::vector<LoadError> errors = build(GetParam().json);
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared, as a file may yield more.
    EXPECT_EQ(errors[0].text(), GetParam().expected);

    test::TempFolder dir;
    // check() takes paths rather than text, so the same JSON is first written to a temporary file.
    std::vector<LoadError> checked = t.library().check({dir.write("bad.json", GetParam().json).string()});
    ASSERT_FALSE(checked.empty());
    // The error carries the temporary file's path; putting the short name in its place lets both
    // routes share one expected text.
    checked[0].file = "bad.json";
    EXPECT_EQ(checked[0].text(), GetParam().expected);
}

// Some rows need arithmetic. 4294967298 is 2^32 + 2 and would pass as layer 2 if cut to 32 bits.
// In the chains each value is legal alone, but 90000 + 20000 puts B at 110000 and 100 * 100 gives
// a scale of 10000. For the deep JSON, the opening text is 13 characters and already two levels,
// so the 255th extra bracket, at column 268, is level 257. The lambda at the end turns each row's
// name into the test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Messages, LoaderErrors,
    ::testing::Values(
        ErrorCase{"UnknownComponentType", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "CFlux"}]}]}]})",
                  "bad.json: /A/B: CFlux: unknown component type \"CFlux\""},
        ErrorCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "fSped": 1}]}]})",
                  "bad.json: /A: TestGadget.fSped: unknown field \"fSped\" of TestGadget"},
        ErrorCase{"WrongFieldType", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "fSpeed": "fast"}]}]})",
                  "bad.json: /A: TestGadget.fSpeed: expected a number, got \"fast\""},
        ErrorCase{"WrongVectorShape", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "target": [1]}]}]})",
                  "bad.json: /A: TestGadget.target: expected [x, y, z], got a list"},
        ErrorCase{"UnresolvedReference", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "other": "/A/Nope"}]}]})",
                  "bad.json: /A: TestGadget.other: reference \"/A/Nope\" does not name an object"},
        ErrorCase{"ReferenceWithoutTheComponent", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "partner": "/B"}]}, {"name": "B"}]})",
                  "bad.json: /A: TestGadget.partner: the object \"/B\" has no component of the referenced type"},
        ErrorCase{"UnknownOperation", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "onUse": [{"target": "/A", "component": "TestGadget", "op": "launch"}]}]}]})",
                  "bad.json: /A: TestGadget.onUse: entry 0: unknown operation \"launch\" of TestGadget"},
        ErrorCase{"ActionTargetWithoutTheComponent", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "onUse": [{"target": "/B", "component": "TestGadget", "op": "use"}]}]}, {"name": "B"}]})",
                  "bad.json: /A: TestGadget.onUse: entry 0: \"/B\" has no TestGadget"},
        ErrorCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [1, 2]}]})",
                  "bad.json: /A: unknown key \"postion\""},
        ErrorCase{"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 40}]})",
                  "bad.json: /A: layer: a layer lies in 0..31, got 40"},
        ErrorCase{"UnknownTemplate", R"({"objects": [{"template": "nothing", "name": "A"}]})",
                  "bad.json: /A: unknown template \"nothing\" (no " GLOAM_TEST_FIXTURES "/data/templates/nothing.json)"},
        ErrorCase{"NotJson", "{\"objects\": [\n  {\"name\": }\n]}", "bad.json: (file): line 2, column 12: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"},
        // Numbers beyond a double, and values the physics cannot take.
        ErrorCase{"NumberBeyondADouble", "{\"objects\": [\n  {\"name\": \"A\", \"position\": [1e400, 0]}]}",
                  "bad.json: (file): line 2, column 30: the number 1e400 is too large"},
        ErrorCase{"HugePosition", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
                  "bad.json: /A: position: expected [x, y, z] of numbers in -100000..100000, got 1e+39 in it"},
        ErrorCase{"HugeScale", R"({"objects": [{"name": "A", "scale": [1, 1e300, 1]}]})",
                  "bad.json: /A: scale: expected [x, y, z] of numbers in -1000..1000, got 1e+300 in it"},
        ErrorCase{"HugeBoxSize", R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider2D", "size": [1e30, 1]}]}]})",
                  "bad.json: /A: BoxCollider2D.size: expected [x, y] of numbers in -100000..100000, got 1e+30 in it"},
        ErrorCase{"HugeMass", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "mass": 1e300}]}]})",
                  "bad.json: /A: Rigidbody2D.mass: expected a number in -100000..100000, got 1e+300"},
        ErrorCase{"HugeGravityScale", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "gravityScale": 1e38}]}]})",
                  "bad.json: /A: Rigidbody2D.gravityScale: expected a number in -100000..100000, got 1e+38"},
        ErrorCase{"HugeVelocity", R"({"objects": [{"name": "A", "components": [{"type": "Rigidbody2D", "velocity": [0, -1e39]}]}]})",
                  "bad.json: /A: Rigidbody2D.velocity: expected [x, y] of numbers in -100000..100000, got -1e+39 in it"},
        ErrorCase{"HugeGameField", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "fSpeed": 2e5}]}]})",
                  "bad.json: /A: TestGadget.fSpeed: expected a number in -100000..100000, got 200000.0"},
        ErrorCase{"OutsideADeclaredRange", R"({"objects": [{"name": "A", "components": [{"type": "TestGadget", "fMass": 0}]}]})",
                  "bad.json: /A: TestGadget.fMass: expected a number above 0 up to 100000, got 0"},
        ErrorCase{"WholeNumberPast32Bits", R"({"objects": [{"name": "A", "layer": 4294967298}]})",
                  "bad.json: /A: layer: expected a number in -100000..100000, got 4294967298"},
        ErrorCase{"LayerListPast32Bits", R"({"objects": [{"name": "A", "components": [{"type": "CharacterController2D", "platformMask": [4294967296]}]}]})",
                  "bad.json: /A: CharacterController2D.platformMask: expected layer numbers 0..31, got 4294967296"},
        ErrorCase{"ChainLeavesTheWorld", R"({"objects": [{"name": "A", "position": [90000, 0], "children": [{"name": "B", "position": [20000, 0]}]}]})",
                  "bad.json: /A/B: position: lies outside -100000..100000 in the world, at [110000, 0, 0]"},
        ErrorCase{"ChainOfScales", R"({"objects": [{"name": "A", "scale": [100, 1, 1], "children": [{"name": "B", "scale": [100, 1, 1]}]}]})",
                  "bad.json: /A/B: scale: the scale in the world, [10000, 1, 1], lies outside -1000..1000"},
        // Nesting and template expansion.
        ErrorCase{"ChildrenNestTooDeep", nested(65), "bad.json: " + deepPath(65) + ": children nest more than 64 levels deep"},
        ErrorCase{"JsonNestsTooDeep", R"({"objects": [)" + std::string(300, '[') + "]}",
                  "bad.json: (file): line 1, column 268: nests deeper than 256 levels"},
        ErrorCase{"TemplatesMultiplyPastTheLimit", R"({"objects": [{"template": "fan5", "name": "A"}]})",
                  "bad.json: /A: the file expands to more than 100000 objects"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, ChildrenNestUpTo64Levels)
{
    // The deepest nesting that is accepted; the table above holds the matching refusal at 65
    // levels.
    EXPECT_TRUE(build(nested(64)).empty());
    EXPECT_NE(t.engine().find("L64"), nullptr);
}

// Plain objects, side by side: 100,000 build, one more is refused.
TEST_F(SceneFileTest, AFileHoldsUpTo100000Objects)
{
    // Every object after the first brings its own leading comma, so the list stays valid JSON for
    // any count.
    auto flat = [](int n) {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < n; ++i)
            s += i ? R"(,{"name":"o"})" : R"({"name":"o"})";
        return s + "]}";
    };
    EXPECT_TRUE(build(flat(100000)).empty());
    // The larger file goes into an engine of its own, apart from the scene that already holds the
    // first 100000 objects.
    test::TestEngine other{assets.string()};
    std::vector<LoadError> errors = other.library().buildText(flat(100001), "big.json", other.scene());
    // Passing the limit gives a single error, naming an object by its path.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), "big.json: /o: the file expands to more than 100000 objects");
}

TEST_F(SceneFileTest, AFolderWhereTheFileShouldBeSaysSo)
{
    // Hands over the data folder itself where a file path is expected.
    std::vector<LoadError> errors = t.library().buildFile(assets.string(), t.scene());
    ASSERT_EQ(errors.size(), 1u);
    // message holds the bare words; text() would put the location in front of them.
    EXPECT_EQ(errors[0].message, "is a folder, not a file");
}

TEST_F(SceneFileTest, EveryProblemOfAFileIsReported)
{
    std::vector<LoadError> errors = build(R"({"objects": [
      {"name": "A", "components": [{"type": "TestGadget", "fSpeed": true, "bOn": 3}, {"type": "Nope"}]}]})");
    // The three are a boolean where fSpeed needs a number, a number where bOn needs a boolean, and
    // the unknown type "Nope". Reading goes on after a bad field and also after a bad component,
    // so one pass shows them all.
    EXPECT_EQ(errors.size(), 3u);
}

} // namespace
} // namespace gloam
