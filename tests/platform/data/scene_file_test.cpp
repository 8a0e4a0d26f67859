#include "platform/data/scene_library.h"
#include "platform/data/schema.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace gloam {
namespace {

class Gadget : public Component {
public:
    float fSpeed = 1;
    bool bOn = false;
    std::string strLabel;
    Vec3 target;
    GameObject* other = nullptr;
    Gadget* partner = nullptr;
    std::vector<GameObject*> group;
    ActionList onUse;
    int uses = 0;
    void use() { ++uses; }
    void useOnly() { uses += 10; }
};

void registerGadget()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ComponentRegistry::global().add(Schema<Gadget>("TestGadget")
                                        .field("fSpeed", &Gadget::fSpeed)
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
    std::filesystem::path assets = std::filesystem::path(GLOAM_TEST_FIXTURES) / "data";
    test::TestEngine t{assets.string()};
    void SetUp() override { registerGadget(); }
    std::vector<LoadError> build(const std::string& json)
    {
        return t.library().buildText(json, "bad.json", t.scene());
    }
};

TEST_F(SceneFileTest, FieldsReferencesAndActionListsAreBound)
{
    t.load(R"({"objects": [
      {"name": "Lift", "tag": "ELEVATOR", "layer": 17, "position": [1, 2, 0], "rotation": [0, 0, 30],
       "components": [{"type": "TestGadget", "fSpeed": 2.5, "bOn": true, "strLabel": "up", "target": [3, 4],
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
    EXPECT_TRUE(g->bOn);
    EXPECT_EQ(g->strLabel, "up");
    EXPECT_EQ(g->target, Vec3(3, 4, 0));
    ASSERT_NE(g->other, nullptr);
    EXPECT_EQ(g->other->name(), "Door");
    EXPECT_FALSE(g->other->activeSelf());
    ASSERT_NE(g->partner, nullptr);
    EXPECT_EQ(g->partner->gameObject().name(), "Button");
    ASSERT_EQ(g->group.size(), 2u);
    EXPECT_EQ(g->group[1], g->other);

    ASSERT_EQ(g->onUse.size(), 2u);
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
    EXPECT_FLOAT_EQ(cabinA->getComponent<Gadget>()->fSpeed, 9);
    EXPECT_FLOAT_EQ(cabinB->getComponent<Gadget>()->fSpeed, 0.5f);
    // References inside a template point into their own instance.
    EXPECT_EQ(cabinA->getComponent<Gadget>()->other, a);
    EXPECT_EQ(cabinB->getComponent<Gadget>()->other, b);
    ASSERT_EQ(cabinB->getComponent<Gadget>()->onUse.size(), 1u);
    EXPECT_EQ(cabinB->getComponent<Gadget>()->onUse[0].target, cabinB);
}

TEST_F(SceneFileTest, TemplateInstancedAtRunTime)
{
    t.load(R"({"objects": [{"name": "Pool"}]})");
    GameObject* pool = t.engine().find("Pool");
    GameObject* made = t.library().instantiate(TemplateRef{"lift"}, t.scene(), pool);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), pool);
    EXPECT_EQ(made->children().at(0)->getComponent<Gadget>()->other, made);
}

struct ErrorCase {
    const char* name;
    const char* json;
    const char* expected; // the whole located message
};

class LoaderErrors : public SceneFileTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LoaderErrors, ReportFileObjectPathAndField)
{
    std::vector<LoadError> errors = build(GetParam().json);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].text(), GetParam().expected);
}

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
        ErrorCase{"NotJson", "{\"objects\": [\n  {\"name\": }\n]}", "bad.json: (file): line 2, column 12: syntax error while parsing value - unexpected '}'; expected '[', '{', or a literal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, EveryProblemOfAFileIsReported)
{
    std::vector<LoadError> errors = build(R"({"objects": [
      {"name": "A", "components": [{"type": "TestGadget", "fSpeed": true, "bOn": 3}, {"type": "Nope"}]}]})");
    EXPECT_EQ(errors.size(), 3u);
}

} // namespace
} // namespace gloam
