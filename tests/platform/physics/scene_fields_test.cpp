// Physics components from scene files: every field, and located errors for bad values.
#include "physics_fixture.h"

#include <fstream>
#include <sstream>

namespace gloam::test {
namespace {

// Builds physics components from scene JSON and checks both outcomes: good values arrive in the
// getters, bad ones come back as errors that say where they are. The good scene is a file read
// whole by this helper, which returns empty text if the file cannot be opened. The bad ones are
// short component snippets from a table, each wrapped in the same nested scene and passed to the
// library directly so that its error list can be examined.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(GLOAM_TEST_FIXTURES) + "/physics/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using PhysicsSceneFieldsTest = PhysicsFixture;

TEST_F(PhysicsSceneFieldsTest, EveryFieldIsRead)
{
    // The file holds a whole scene document, so it bypasses the fixture's own load(), which would
    // wrap it in another "objects" list.
    te.load(fixture("all_fields.json"));
    Rigidbody2D& body = component<Rigidbody2D>("Boat");
    EXPECT_EQ(body.bodyType(), BodyType::Kinematic);
    EXPECT_FLOAT_EQ(body.mass(), 3);
    EXPECT_FLOAT_EQ(body.gravityScale(), 0.5f);
    EXPECT_FLOAT_EQ(body.linearDrag(), 0.25f);
    EXPECT_FLOAT_EQ(body.angularDrag(), 1.5f);
    EXPECT_TRUE(body.fixedRotation());
    EXPECT_EQ(body.velocity(), Vec2(0.5f, 0));
    EXPECT_NEAR(body.angularVelocity(), 45, 1e-4f);

    BoxCollider2D& hull = component<BoxCollider2D>("Boat");
    EXPECT_EQ(hull.size(), Vec2(2, 0.5f));
    EXPECT_EQ(hull.offset(), Vec2(0, -0.25f));
    EXPECT_FALSE(hull.isTrigger());
    EXPECT_FLOAT_EQ(hull.friction(), 0.1f);
    EXPECT_FLOAT_EQ(hull.bounciness(), 0.3f);
    EXPECT_EQ(hull.attachedRigidbody(), &body);

    CircleCollider2D& buoy = component<CircleCollider2D>("Buoy");
    EXPECT_FLOAT_EQ(buoy.radius(), 0.75f);
    EXPECT_TRUE(buoy.isTrigger());
    EXPECT_FALSE(buoy.enabled());
    // The disabled buoy can be looked up as a component but does not count as a collider in the
    // world.
    EXPECT_EQ(world.colliderCount(), 1u);
    EXPECT_EQ(world.bodyCount(), 1u);
}

struct BadField {
    const char* what;
    const char* component;
    // A part of the error message, not the full text.
    const char* expected;
};

class PhysicsBadFields : public PhysicsFixture, public ::testing::WithParamInterface<BadField> {};

TEST_P(PhysicsBadFields, AreLocatedErrors)
{
    const BadField& c = GetParam();
    // The bad component sits on a child, so the error has to give the full path /Crate/Lid and not
    // just the object's name.
    std::string scene = std::string(R"({"objects": [{"name": "Crate", "children": [{"name": "Lid", "components": [)") +
                        c.component + "]}]}]}";
    std::vector<LoadError> errors = te.library().buildText(scene, "stage.json", te.scene());
    // One bad field must give exactly one error; the assert also stops the test before errors[0]
    // is read from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    std::string text = errors[0].text();
    EXPECT_NE(text.find("stage.json"), std::string::npos) << text;
    EXPECT_NE(text.find("/Crate/Lid"), std::string::npos) << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
}

// The limits differ: a mass of 0 is already refused, while drag and radius are refused only below
// 0.
INSTANTIATE_TEST_SUITE_P(
    PhysicsCases, PhysicsBadFields,
    ::testing::Values(
        BadField{"UnknownBodyType", R"({"type": "Rigidbody2D", "bodyType": "wobbly"})", R"(unknown body type "wobbly")"},
        BadField{"BodyTypeNotAString", R"({"type": "Rigidbody2D", "bodyType": 2})", "expected a body type"},
        BadField{"ZeroMass", R"({"type": "Rigidbody2D", "mass": 0})", "mass must be above 0"},
        BadField{"NegativeDrag", R"({"type": "Rigidbody2D", "linearDrag": -1})", "linearDrag must not be below 0"},
        BadField{"NegativeSize", R"({"type": "BoxCollider2D", "size": [-1, 1]})", "size must not be negative"},
        BadField{"ShortSize", R"({"type": "BoxCollider2D", "size": [1]})", "expected [x, y]"},
        BadField{"NegativeRadius", R"({"type": "CircleCollider2D", "radius": -0.5})", "radius must not be below 0"},
        BadField{"TriggerNotABool", R"({"type": "CircleCollider2D", "isTrigger": "yes"})", "expected true or false"}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace gloam::test
