/*
 * Checks how a command line, given as a list of words, becomes an Options value or a refusal. An
 * accepted line must make parseOptions return true, and the fields it filled are then compared one
 * by one. Refused lines sit in tables that pair the words with the expected error, and a loop
 * parses each row and compares the whole text. The settings for accounts, adverts and the device
 * are read from the nested services member and have their own pair of tests.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

TEST(OptionsTest, HeadlessRunWithEverything)
{
    Options o;
    std::string error;
    // A failed parse has to end the test here, because frames and fps are dereferenced below and
    // might hold nothing.
    ASSERT_TRUE(parseOptions({"--headless", "--scene", "1-1", "--replay", "r.json", "--frames", "300", "--fps", "9",
                              "--seed", "7", "--prefs-dir", "/tmp/p", "--grain", "40", "--screenshot", "a.png@10", "--screenshot", "b@c.png@20"},
                             o, error))
        << error;
    EXPECT_EQ(o.mode, Options::Mode::Headless);
    EXPECT_EQ(o.scene, "1-1");
    EXPECT_EQ(*o.frames, 300);
    EXPECT_DOUBLE_EQ(*o.fps, 9.0);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.grain, 40);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].file, "b@c.png");
    EXPECT_EQ(o.screenshots[1].frame, 20);
    EXPECT_EQ(o.width, 1280); // the size when none is given
    EXPECT_EQ(o.height, 720);
    // Asking for screenshots does not set draw; the second command line sets it with --draw.
    EXPECT_FALSE(o.draw);

    ASSERT_TRUE(parseOptions({"--headless", "--size", "2400x1080", "--draw"}, o, error)) << error;
    EXPECT_EQ(o.width, 2400);
    EXPECT_EQ(o.height, 1080);
    EXPECT_TRUE(o.draw);
}

TEST(OptionsTest, CheckTakesFiles)
{
    Options o;
    std::string error;
    // Both words after --check are taken as files, kept in the order given.
    ASSERT_TRUE(parseOptions({"--check", "a.json", "b.json"}, o, error));
    EXPECT_EQ(o.checkFiles, (std::vector<std::string>{"a.json", "b.json"}));
}

TEST(OptionsTest, IconTakesSizeFileAndShape)
{
    Options o;
    std::string error;
    // --icon takes two values, the size and then the file, so --maskable can follow them as an
    // option of its own.
    ASSERT_TRUE(parseOptions({"--icon", "192", "icon-192.png", "--maskable"}, o, error)) << error;
    EXPECT_EQ(o.mode, Options::Mode::Icon);
    EXPECT_EQ(o.iconSize, 192);
    EXPECT_EQ(o.iconFile, "icon-192.png");
    EXPECT_TRUE(o.iconMaskable);
}

TEST(OptionsTest, BadCommandLinesAreRefusedWithAReason)
{
    // Many rows sit just outside a limit, such as 0 and 1000001 frames or 101 percent of grain,
    // while 75 for --assist falls between two permitted steps. Others hold a good value in the
    // wrong company: 29.97 is within the range of --fps but is refused beside --solve, and
    // --frames 10 is refused without --headless. In the row with --icon 64 --maskable, the option
    // must not be taken for the missing file name. When two modes clash, the message names the
    // later one.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--headless", "--frames", "0"}, "--frames wants a whole number from 1 to 1000000, got \"0\""},
        {{"--headless", "--frames", "ten"}, "--frames wants a whole number from 1 to 1000000, got \"ten\""},
        {{"--headless", "--frames", "1000001"}, "--frames wants a whole number from 1 to 1000000, got \"1000001\""},
        {{"--headless", "--fps", "-5"}, "--fps wants a number above 0 and at most 1000, got \"-5\""},
        {{"--headless", "--solve", "p.json", "--fps", "29.97"}, "--fps with --solve wants a whole number of frames a second"},
        {{"--headless", "--scene"}, "--scene needs a value"},
        {{"--grain", "101"}, "--grain wants a whole percent from 0 to 100, got \"101\""},
        {{"--headless", "--grain", "half"}, "--grain wants a whole percent from 0 to 100, got \"half\""},
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot wants FILE@FRAME (a frame number of at least 0), got \"shot.png\""},
        {{"--frames", "10"}, "--replay, --frames, --fps, --screenshot, --watch and --draw go with --headless"},
        {{"--watch", "Key"}, "--replay, --frames, --fps, --screenshot, --watch and --draw go with --headless"},
        {{"--headless", "--watch"}, "--watch needs a value"},
        {{"--draw"}, "--replay, --frames, --fps, --screenshot, --watch and --draw go with --headless"},
        {{"--headless", "--size", "1920"}, "--size wants WIDTHxHEIGHT in pixels, each from 16 to 8192, got \"1920\""},
        {{"--headless", "--size", "0x720"}, "--size wants WIDTHxHEIGHT in pixels, each from 16 to 8192, got \"0x720\""},
        {{"--size", "1280x9000"}, "--size wants WIDTHxHEIGHT in pixels, each from 16 to 8192, got \"1280x9000\""},
        {{"--headless", "--record", "r.json"}, "--record plays in the window; it cannot be combined with another mode"},
        {{"--headless", "--check"}, "--check cannot be combined with the other mode given"},
        {{"--icon", "8", "a.png"}, "--icon wants SIZE FILE, a size in pixels from 16 to 2048 and the PNG to write"},
        {{"--icon", "4096", "a.png"}, "--icon wants SIZE FILE, a size in pixels from 16 to 2048 and the PNG to write"},
        {{"--icon", "a.png"}, "--icon wants SIZE FILE, a size in pixels from 16 to 2048 and the PNG to write"},
        {{"--icon", "64", "--maskable"}, "--icon wants SIZE FILE, a size in pixels from 16 to 2048 and the PNG to write"},
        {{"--maskable"}, "--maskable goes with --icon"},
        {{"--icon", "64", "a.png", "--scene", "1-1"}, "--scene does not go with this mode"},
        {{"--headless", "--icon", "64", "a.png"}, "--icon cannot be combined with the other mode given"},
        {{"--assist", "75"}, "--assist wants the speed in percent: 100, 90, 80, 70 or 60, got \"75\""},
        {{"--headless", "--assist", "slow"}, "--assist wants the speed in percent: 100, 90, 80, 70 or 60, got \"slow\""},
        {{"--write-trajectory", "way.json"}, "--solve, --write-replay and --write-trajectory go with --headless"},
    };
    // Options and error are made anew for every row, so nothing carries over from the row before.
    // The EXPECT checks let the remaining rows run after a failure, and the message printed tells
    // which row failed.
    for (const auto& [args, message] : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(args, o, error)) << message;
        // The text must match exactly, so rewording an error or changing a range quoted in it
        // means changing the rows here too.
        EXPECT_EQ(error, message);
    }
}

} // namespace
} // namespace gloam

namespace gloam {
namespace {

TEST(ServiceOptionsTest, AccountAdvertsAndDevice)
{
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--headless", "--keeper", "--user", "ann", "--interstitial", "fails", "--video", "none",
                              "--video-result", "skipped", "--sdk", "26", "--after-first-advert"},
                             o, error))
        << error;
    const ServiceOptions& s = o.services;
    EXPECT_TRUE(s.keeper);
    EXPECT_EQ(s.user, "ann");
    // The words fails and none are turned into false here and in videoReady, while the video
    // result stays the word that was given.
    EXPECT_EQ(s.interstitialLoads, false);
    EXPECT_EQ(s.videoReady, false);
    EXPECT_EQ(s.videoResult, "skipped");
    EXPECT_EQ(s.sdk, 26);
    EXPECT_TRUE(s.afterFirstAdvert);
    // --no-user needs a command line of its own, since it is refused together with --user. This
    // one also shows that these options are accepted without --headless.
    Options window;
    ASSERT_TRUE(parseOptions({"--no-user", "--adverts-off"}, window, error)) << error;
    EXPECT_TRUE(window.services.noUser);
    EXPECT_TRUE(window.services.advertsOff);
}

TEST(ServiceOptionsTest, BadValuesAreRefusedWithAReason)
{
    // No row names a mode, so these values are checked whether or not the run is headless. --user
    // ann and --no-user are refused only as a pair. For --sdk, 0 is just below the range, and x26
    // shows that digits after a letter do not count as a number.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--user"}, "--user needs a value"},
        {{"--user", "ann", "--no-user"}, "--user and --no-user cannot be combined"},
        {{"--interstitial", "maybe"}, "--interstitial wants one of ready fails, got \"maybe\""},
        {{"--video", "yes"}, "--video wants one of ready none, got \"yes\""},
        {{"--video-result", "won"}, "--video-result wants one of finished skipped failed, got \"won\""},
        {{"--sdk", "0"}, "--sdk wants a whole number from 1 to 1000, got \"0\""},
        {{"--sdk", "x26"}, "--sdk wants a whole number from 1 to 1000, got \"x26\""},
    };
    for (const auto& [args, message] : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(args, o, error)) << message;
        EXPECT_EQ(error, message);
    }
}

} // namespace
} // namespace gloam
