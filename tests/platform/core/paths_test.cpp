/*
 * Checks the order in which detail::findAssetsDir tries its candidates: the environment's value,
 * the installed layout, the folder above the executable's, the executable's own folder and last
 * the compiled-in path. The fixture lays out a package in a temporary folder, and the tests create
 * candidates there before asking. The final test asks the real assetsDir() for the settings file.
 */
#include "platform/core/paths.h"

#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

class AssetsDirLookup : public ::testing::Test {
protected:
    test::TempFolder temp;
    // An unpacked package: usr/games/gloam with its data in usr/share/games/gloam.
    const std::filesystem::path exeFolder = temp / "usr" / "games";
    // Relative to the executable's folder: from usr/games it leads to
    // usr/share/games/gloam/assets.
    const std::string installed = "../share/games/gloam/assets";
    const std::string fallback = "/compiled/in/assets";

    void SetUp() override { std::filesystem::create_directories(exeFolder); }
    std::string find(const std::optional<std::string>& environment = std::nullopt) const
    {
        return detail::findAssetsDir(environment, exeFolder, installed, fallback);
    }
};

TEST_F(AssetsDirLookup, EnvironmentComesFirst)
{
    std::filesystem::create_directories(temp / "usr" / "assets");
    EXPECT_EQ(find("/from/env"), "/from/env");
    EXPECT_EQ(find(""), (temp / "usr" / "assets").string());
}

TEST_F(AssetsDirLookup, InstalledLayoutThenTheParentOfTheExecutablesFolderThenTheFolderItself)
{
    std::filesystem::create_directories(exeFolder / "assets");
    // Candidates are created from the lowest rank to the highest, so each new folder has to win
    // over those already there.
    EXPECT_EQ(find(), (exeFolder / "assets").string());
    std::filesystem::create_directories(temp / "usr" / "assets");
    EXPECT_EQ(find(), (temp / "usr" / "assets").string());
    std::filesystem::create_directories(temp / "usr" / "share" / "games" / "gloam" / "assets");
    EXPECT_EQ(find(), (temp / "usr" / "share" / "games" / "gloam" / "assets").string());
}

TEST_F(AssetsDirLookup, CompiledInFolderWhenNothingLiesBesideTheExecutable)
{
    temp.write("usr/assets", "a file, not a folder");
    // A plain file named assets does not count as a candidate.
    EXPECT_EQ(find(), fallback);
    EXPECT_EQ(detail::findAssetsDir(std::nullopt, {}, installed, fallback), fallback);
}

TEST(AssetsDir, FindsTheShippedSettings)
{
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(assetsDir()) / "settings.json"))
        << assetsDir();
}

} // namespace
} // namespace gloam
