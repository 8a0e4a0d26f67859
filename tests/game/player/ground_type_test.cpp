// The ground type under the player's feet, from its two short rays down.
#include "player_fixture.h"

#include "platform/core/log.h"
#include "support/e2e_cases.h"

namespace gloam::test {
namespace {

using Ground = CPlayer::GroundType;

struct Underfoot {
    const char* name;
    /// Surfaces left and right of x = 0: tag and top height; an empty tag is no surface.
    const char* leftTag;
    float leftTop;
    const char* rightTag;
    float rightTop;
    /// Where the feet are.
    float feet;
    int expected;
};

class GroundTypeByRay : public ::testing::TestWithParam<Underfoot> {};

TEST_P(GroundTypeByRay, NearerSurfaceDecidesAndTheRightOneOnATie)
{
    const Underfoot& k = GetParam();
    PhysicsTestEngine t;
    std::string objects;
    if (*k.leftTag)
        objects += staticBox("L", -0.5f, k.leftTop - 0.5f, 1, 1, 0, 0, k.leftTag) + ",";
    if (*k.rightTag)
        objects += staticBox("R", 0.5f, k.rightTop - 0.5f, 1, 1, 0, 0, k.rightTag) + ",";
    log::Capture quiet; // a bare player warns about what a stage would give it
    t.world(objects + R"({"name": "Player", "tag": "Player", "layer": 9, "position": )" + vec(0, k.feet) +
            R"(, "components": [{"type": "CPlayer"}]})");
    CPlayer* p = t.object("Player").getComponent<CPlayer>();
    p->setGroundType("BRIDGE"); // wood until the rays say otherwise
    p->checkGroundType();
    EXPECT_EQ(p->groundType(), k.expected) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Player, GroundTypeByRay,
    ::testing::Values(
        Underfoot{"the same tag on both sides", "WATER", 0, "WATER", 0, 0, Ground::WATER},
        Underfoot{"left nearer", "WATER", 0.05f, "ELEVATOR", 0, 0.05f, Ground::WATER},
        Underfoot{"right nearer", "WATER", 0, "ELEVATOR", 0.05f, 0.05f, Ground::METAL},
        Underfoot{"a tie goes right", "ELEVATOR", 0, "WATER", 0, 0, Ground::WATER},
        Underfoot{"one in reach is enough", "Untagged", 0, "WATER", -0.5f, 0.1f, Ground::LAND},
        Underfoot{"neither in reach keeps it", "WATER", 0, "ELEVATOR", 0, 0.2f, Ground::WOOD},
        Underfoot{"one ray finding nothing keeps it", "WATER", 0, "", 0, 0, Ground::WOOD}),
    [](const auto& info) { return testName(info.param.name); });

} // namespace
} // namespace gloam::test
