// The stage pictures of the stage select read each stage's file as the scene loader would: a
// file the loader refuses is refused here too, located, and the menu shows that stage locked.
#include "game/frontend/stage_map.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/temp_folder.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gloam::test {
namespace {

namespace fs = std::filesystem;

// One refused stage: the text handed to readStage() and the beginning of the error it must give.
// The name becomes the test's suffix, so it has to be unique and made of letters, digits or
// underscores, as GoogleTest demands.
struct StageText {
    const char* name;
    std::string text;
    /// How the error begins.
    std::string error;
};

// GoogleTest finds this by argument lookup and prints a case by its name; without it a failure
// would dump the raw bytes of the struct.
void PrintTo(const StageText& c, std::ostream* os) { *os << c.name; }

class BadStageFile : public ::testing::TestWithParam<StageText> { };

TEST_P(BadStageFile, IsRefusedWithItsPlace)
{
    std::vector<CStageMap::Shape> shapes;
    std::string error;
    // The text is passed in directly and the file name is the label that the error starts with, so
    // nothing has to exist on disk.
    EXPECT_FALSE(CStageMap::readStage(GetParam().text, "1-2.json", shapes, error));
    // Comparing the beginning alone lets a case stop before the parser's column or detail. An
    // error shorter than the expected text still fails, since substr() then returns less.
    EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error) << error;
    // A refusal leaves the list empty, so a caller cannot draw part of a refused stage.
    EXPECT_TRUE(shapes.empty());
}

std::string withObject(const std::string& object) { return R"({"objects": [)" + object + "]}"; }

// Puts B inside the given number of A objects: one level gives {"name": "A", "children": [{"name":
// "B"}]}. The loops open and close the levels without recursion, so 200000 of them cost text but
// no stack here.
std::string nestedChildren(int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += R"({"name": "A", "children": [)";
    text += R"({"name": "B"})";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return withObject(text);
}

// The place in an error is a path of names, with ? for an object that has no usable name. 1e400 is
// past the range of a double and fails in the parser, at column 45 because 44 characters stand
// before it; 1e6 parses and fails the range of 100000. Nesting has two limits too: 200000 levels
// stop the parser, while 70 get through it and stop at 64. In the last case both scales are in
// range, but 1000 x 1000 x 10 makes a box 10000000 wide.
INSTANTIATE_TEST_SUITE_P(Cases, BadStageFile,
    ::testing::Values(
        StageText {"PositionText", withObject(R"({"name": "Floor", "position": "x"})"),
            "1-2.json: /Floor: position: expected [x, y, z], got \"x\""},
        StageText {"ScaleWithText", withObject(R"({"name": "Floor", "scale": [1, "y"]})"),
            "1-2.json: /Floor: scale: expected [x, y, z] of numbers, got \"y\" in it"},
        StageText {"TemplateNumber", withObject(R"({"template": 5})"), "1-2.json: /?: template: expected a string, got 5"},
        StageText {"NameNumber", withObject(R"({"name": 7})"), "1-2.json: /?: name: expected a string, got 7"},
        StageText {"TriggerText",
            withObject(R"({"name": "Zone", "components": [{"type": "BoxCollider2D", "isTrigger": "yes"}]})"),
            "1-2.json: /Zone: BoxCollider2D.isTrigger: expected true or false, got \"yes\""},
        StageText {"SizeNumber", withObject(R"({"name": "Floor", "components": [{"type": "BoxCollider2D", "size": 5}]})"),
            "1-2.json: /Floor: BoxCollider2D.size: expected [x, y], got 5"},
        StageText {"SizeNegative",
            withObject(R"({"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [-1, 2]}]})"),
            "1-2.json: /Floor: BoxCollider2D.size: a box size must not be negative"},
        StageText {"ComponentTypeNumber", withObject(R"({"name": "Floor", "components": [{"type": 3}]})"),
            "1-2.json: /Floor: type: expected a string, got 3"},
        StageText {"ComponentsNotAList", withObject(R"({"name": "Floor", "components": {"type": "BoxCollider2D"}})"),
            "1-2.json: /Floor: components: expected a list of components"},
        StageText {"ChildrenNotAList", withObject(R"({"name": "Floor", "children": 4})"),
            "1-2.json: /Floor: children: expected a list of objects"},
        StageText {"DoorPatchNotAnObject", withObject(R"({"template": "stage-1", "overrides": {"door": [1, 2]}})"),
            "1-2.json: /?/door: overrides: expected an object, got a list"},
        StageText {"DoorPositionText",
            withObject(R"({"template": "stage-1", "overrides": {"door": {"position": [1, "0"]}}})"),
            "1-2.json: /?/door: position: expected [x, y, z] of numbers"},
        StageText {"ObjectNotAnObject", withObject("12"), "1-2.json: /?: expected an object, got 12"},
        StageText {"NoObjects", R"({"things": []})", "1-2.json: expected {\"objects\": [...]}"},
        StageText {"CutShort", R"({"objects": [{"name": "Floor", "posi)", "1-2.json: not JSON: line 1, column"},
        StageText {"NestedPastTheJsonLimit", nestedChildren(200000), "1-2.json: not JSON: line 1, column"},
        StageText {"ChildrenNestedPastTheLoadersLimit", nestedChildren(70),
            "1-2.json: /A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A/A: "
            "children nest more than 64 levels deep"},
        StageText {"NumberTooLarge", withObject(R"({"name": "Floor", "position": [1e400, 0]})"),
            "1-2.json: not JSON: line 1, column 45: the number 1e400 is too large"},
        StageText {"PositionOutOfRange", withObject(R"({"name": "Floor", "position": [1e6, 0]})"),
            "1-2.json: /Floor: position: expected [x, y, z] of numbers in -100000..100000, got 1000000.0 in it"},
        StageText {"ScalesThatReachPastTheWorld",
            withObject(R"({"name": "A", "scale": [1000, 1000], "children": [{"name": "B", "scale": [1000, 1000],
                "components": [{"type": "BoxCollider2D", "size": [10, 10]}]}]})"),
            "1-2.json: /A/B: position: lies outside -100000..100000 in the world"}),
    [](const auto& info) { return std::string(info.param.name); });

// A menu whose stage file is broken, or is a folder, opens; that stage shows its lock and the
// log names the file and the place.
TEST(StagePicture, OfAFileThatCannotBeReadIsTheLock)
{
    struct Row {
        const char* name;
        // Puts the broken thing at the stage's path, where nothing exists yet.
        std::function<void(const fs::path& file)> plant;
        const char* logged;
    };
    for (const Row& row : {Row {"WrongType",
                               [](const fs::path& f) {
                                   // The stream is a temporary, so it closes at the end of this
                                   // statement and the text is on disk before the map reads it.
                                   std::ofstream(f) << R"({"objects": [{"name": "Floor", "components": [{"type": "BoxCollider2D", "isTrigger": 1}]}]})";
                               },
                               "1-2.json: /Floor: BoxCollider2D.isTrigger: expected true or false, got 1"},
             Row {"AFolder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "1-2.json: is a folder, not a file"}}) {
        // A new folder for the row: in a shared one the first row's file would stand where the
        // second wants to create a folder.
        TempFolder assets;
        // An ofstream does not create missing folders; without this the first row would write
        // nothing.
        fs::create_directories(assets / "scenes");
        row.plant(assets / "scenes/1-2.json");
        TestEngine t(assets.path().string());
        t.engine().setBuildList({"1-1", "1-2"});
        log::Capture log;
        GameObject& object = t.scene().createObject("Map");
        CStageMap& map = object.addComponent<CStageMap>();
        map.strStage = "1-2";
        // strStage has to be set by now, since this call looks up the stage's file.
        map.awake();
        EXPECT_FALSE(map.found()) << row.name;
        EXPECT_TRUE(log.contains(row.logged)) << row.name << ": " << log.joined();
    }
}

} // namespace
} // namespace gloam::test
