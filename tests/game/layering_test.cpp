// Each folder of the game uses only the folders below it, so a reader can take the game apart
// from the bottom up; the engine layer uses none of the game, and the game none of main().
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace gloam {
namespace {

namespace fs = std::filesystem;

// Top to bottom; a folder may include its own headers and those of lower rows. Folders on one
// row stay out of each other.
const std::map<std::string, int> kGameRank = {
    {"stage", 6}, {"frontend", 6}, {"sandbox", 6},
    {"objects", 5},
    {"player", 4},
    {"view", 3},
    {"progress", 2},
    {"", 1}, // the shared helpers at the top of src/game
};

// The folder of src/game a path below it is in: "" for a file directly in src/game.
std::string gameFolder(const std::string& relative)
{
    auto slash = relative.find('/');
    return slash == std::string::npos ? "" : relative.substr(0, slash);
}

TEST(Layering, EachFolderIncludesOnlyFoldersBelowIt)
{
    const fs::path src = GLOAM_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file())
            continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const std::string top = file.substr(0, file.find('/'));
        std::ifstream in(entry.path());
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            if (line.rfind("#include \"", 0) != 0)
                continue;
            const std::string target = line.substr(10, line.find('"', 10) - 10);
            const std::string where = file + ":" + std::to_string(lineNumber) + " includes " + target;
            if (top == "platform") {
                EXPECT_NE(target.rfind("game/", 0), 0u) << where;
                EXPECT_NE(target.rfind("app/", 0), 0u) << where;
            } else if (top == "game") {
                EXPECT_NE(target.rfind("app/", 0), 0u) << where;
                if (target.rfind("game/", 0) != 0 || file == "game/register.cpp")
                    continue; // the one file that registers every folder's components
                const std::string from = gameFolder(file.substr(5));
                const std::string to = gameFolder(target.substr(5));
                ASSERT_TRUE(kGameRank.count(from)) << "a new folder of the game needs its row: " << file;
                ASSERT_TRUE(kGameRank.count(to)) << where;
                if (from != to) {
                    EXPECT_LT(kGameRank.at(to), kGameRank.at(from)) << where;
                }
            }
        }
    }
}

} // namespace
} // namespace gloam
