/*
 * Reads the gloam command line from left to right into an Options value, then checks that the
 * options given fit together. parseOptions offers each argument to parseServiceOption first and
 * goes through its own flags when that one does not know it. Both share the index into the
 * arguments, and whoever takes a value moves it forward, so the loop next lands on a fresh flag.
 * Numbers are parsed whole and checked against their range before they are stored. The first
 * problem found stops the parse with a message in error, which runMain prints above the usage
 * text.
 */
#include "app/options.h"

#include "platform/render/icon.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

namespace gloam {
namespace {

// As long as a replay may run: 5.5 hours at 50 frames per second.
constexpr long kMaxFrames = 1000000;

// The whole string has to be the number: "50" passes, while "50x" stops early with p short of end,
// and an empty string or a value too big for long sets ec. On failure out is left as it was, so
// callers test the result before they look at the number.
bool parseLong(const std::string& s, long& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// from_chars also reads "inf" and "nan" as numbers; isfinite turns them away, since a nan would
// slip through range checks written as f <= 0 || f > 1000.
bool parseDouble(const std::string& s, double& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// 0: not a service option; 1: taken; -1: bad (error set).
int parseServiceOption(const std::vector<std::string>& args, std::size_t& i, ServiceOptions& o, std::string& error)
{
    // Bound to the flag before value() moves i, so the messages below still name the option and
    // not its value.
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
        // An argument that starts with two dashes counts as the next option, so "--user --keeper"
        // reports a missing value. A single dash is let through: "--sdk -5" reaches the range
        // check and fails there.
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
            error = a + " needs a value";
            return false;
        }
        // i belongs to parseOptions' loop; leaving it on the value makes the loop's own ++i step
        // to the next option.
        out = args[++i];
        return true;
    };
    // Compares the text of v with each choice and, when none fits, builds the message from the
    // same list: "--video maybe" gives "--video wants one of ready none, got "maybe"".
    auto oneOf = [&](const std::string& v, std::initializer_list<const char*> choices) {
        for (const char* c : choices)
            if (v == c)
                return true;
        error = a + " wants one of";
        for (const char* c : choices)
            error += std::string(" ") + c;
        error += ", got \"" + v + "\"";
        return false;
    };
    std::string v;
    if (a == "--keeper") {
        o.keeper = true;
    } else if (a == "--user") {
        if (!value(v))
            return -1;
        // value() accepts an empty argument, as in --user "", so emptiness has to be tested here.
        // The length is counted in bytes, so an id with accented letters reaches 128 sooner.
        if (v.empty() || v.size() > 128) {
            error = "--user wants an id of 1 to 128 characters";
            return -1;
        }
        o.user = v;
    } else if (a == "--no-user") {
        o.noUser = true;
    } else if (a == "--interstitial") {
        if (!value(v) || !oneOf(v, {"ready", "fails"}))
            return -1;
        // Reached for "ready" or "fails" alone, so the optional ends up true or false; without the
        // flag it stays unset, which tells the reader that no choice was made.
        o.interstitialLoads = v == "ready";
    } else if (a == "--video") {
        if (!value(v) || !oneOf(v, {"ready", "none"}))
            return -1;
        o.videoReady = v == "ready";
    } else if (a == "--video-result") {
        if (!value(v) || !oneOf(v, {"finished", "skipped", "failed"}))
            return -1;
        o.videoResult = v;
    } else if (a == "--sdk") {
        long level;
        if (!value(v))
            return -1;
        // level has no value until parseLong succeeds, so the parse has to come before the range
        // tests. The bound of 1000 also keeps the cast to int below exact.
        if (!parseLong(v, level) || level < 1 || level > 1000) {
            error = "--sdk wants a whole number from 1 to 1000, got \"" + v + "\"";
            return -1;
        }
        o.sdk = static_cast<int>(level);
    } else if (a == "--adverts-off") {
        o.advertsOff = true;
    } else if (a == "--after-first-advert") {
        o.afterFirstAdvert = true;
    } else {
        return 0;
    }
    // Runs after each service option taken, so the pair is caught at whichever of the two comes
    // second, in either order.
    if (o.user && o.noUser) {
        error = "--user and --no-user cannot be combined";
        return -1;
    }
    return 1;
}

} // namespace

std::string usageText()
{
    // The limits and defaults quoted in this text are typed by hand. The icon sizes, for one, come
    // from kIconMinSize and kIconMaxSize in parseOptions, so a change there has to be repeated
    // here.
    return "usage:\n"
           "  gloam [--scene NAME] [--record FILE] [--prefs-dir DIR] [--seed S] [--grain PERCENT]\n"
           "        [--assist PERCENT] [--size WxH]\n"
           "      play in a window (1280x720 unless --size, resizable; F11 fullscreen, F12 screenshot);\n"
           "      --record writes what you do as a replay\n"
           "  gloam --headless [--scene NAME] [--replay FILE] [--frames N] [--fps F] [--seed S]\n"
           "        [--prefs-dir DIR] [--grain PERCENT] [--assist PERCENT] [--screenshot FILE@FRAME]...\n"
           "        [--watch NAME]... [--size WxH] [--draw] [--write-trajectory FILE]\n"
           "      run without window or sound, 1/F seconds of real time per frame (F = 50),\n"
           "      and print one JSON summary line (--watch adds an object's x, y and active flag;\n"
           "      --write-trajectory: where the stage's player went, as a hint's trajectory)\n"
           "      --grain: the old film's strength for this run, 0 to 100 (default: the stored\n"
           "      setting, else 100)\n"
           "      --assist: the stages' assist speed for this run, 100, 90, 80, 70 or 60 percent\n"
           "      (default: the stored setting, else 100); a replay plays stretched to the slower\n"
           "      time, frame for frame (a plan's seconds stay the runner's)\n"
           "      --size: the screen in pixels (default 1280x720); a screen of more pixels than\n"
           "      1920x1080 is drawn at that many, the same shape, and its screenshots are that\n"
           "      size; --draw: rasterise every frame, not only the screenshots (to measure drawing)\n"
           "  gloam --headless --solve PLAN [--write-replay FILE] [--write-trajectory FILE]\n"
           "        [--scene NAME] [--fps F] [--shots DIR]\n"
           "      play a plan of goal-directed steps and write it out as a replay (and, for a plan\n"
           "      that clears a stage, the player's way as a hint's trajectory); --fps: plan at\n"
           "      F frames a second instead of the plan's own rate; --shots: a screenshot of each\n"
           "      plan's scene at its start and as the key is taken\n"
           "  gloam --check [FILE...]      validate scene files (default: every shipped scene)\n"
           "  gloam --save-show [--prefs-dir DIR]        print the stored save record\n"
           "  gloam --save-write FILE [--prefs-dir DIR]  store the record in FILE as the save\n"
           "  gloam --icon SIZE FILE [--maskable]          draw the game's icon as a PNG, SIZE pixels\n"
           "      square (16 to 2048); --maskable: opaque to the edges, for launchers that cut it\n"
           "  gloam --help\n"
           "services (window and headless):\n"
           "  --keeper                 start with the progress keeper (saves, achievements, adverts)\n"
           "  --user ID | --no-user    the signed-in account (default \"player\"), or nobody\n"
           "  --interstitial ready|fails  whether interstitials load\n"
           "  --video ready|none       whether rewarded videos are ready\n"
           "  --video-result finished|skipped|failed  how a watched video ends\n"
           "  --sdk N                  the device's SDK level (default from the settings)\n"
           "  --adverts-off            no advert is ever ready\n"
           "  --after-first-advert     the run's free first advert request was made already\n";
}

// Works in two stages: the loop takes the options in any order, then the checks after it judge the
// combination. A single-valued option given twice keeps its last value, while --watch,
// --screenshot and --check add to their lists. When false is returned, o may already hold the
// options read before the bad one.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error)
{
    auto need = [&](std::size_t& i, const std::string& flag, std::string& value) {
        if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
            error = flag + " needs a value";
            return false;
        }
        value = args[++i];
        return true;
    };
    bool modeSet = false;
    // Repeating a mode's flag is allowed; naming a second mode is not. modeSet is needed because
    // o.mode starts as Window, which has no flag of its own, so the mode alone cannot show whether
    // one was chosen.
    auto setMode = [&](Options::Mode m, const std::string& flag) {
        if (modeSet && o.mode != m) {
            error = flag + " cannot be combined with the other mode given";
            return false;
        }
        modeSet = true;
        o.mode = m;
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Ends the parse at once, past the combination checks, so "--draw --help" prints the help
        // although --draw alone would be refused. An error further left still wins: "--frames 0
        // --help" fails on the 0.
        if (a == "--help" || a == "-h") {
            o.mode = Options::Mode::Help;
            return true;
        } else if (int taken = parseServiceOption(args, i, o.services, error); taken != 0) {
            // At 1 the option is stored and i already stands on its last argument, so nothing is
            // left to do; at 0 the branches below get their turn.
            if (taken < 0)
                return false;
        } else if (a == "--headless") {
            if (!setMode(Options::Mode::Headless, a))
                return false;
        } else if (a == "--check") {
            if (!setMode(Options::Mode::Check, a))
                return false;
            // Takes file names up to the next argument that starts with two dashes. With none,
            // checkFiles stays empty, which runCheck reads as the whole build list.
            while (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                o.checkFiles.push_back(args[++i]);
        } else if (a == "--save-show") {
            if (!setMode(Options::Mode::SaveShow, a))
                return false;
        } else if (a == "--save-write") {
            if (!setMode(Options::Mode::SaveWrite, a) || !need(i, a, o.saveFile))
                return false;
        } else if (a == "--icon") {
            if (!setMode(Options::Mode::Icon, a))
                return false;
            long size;
            // The count is tested first because the later parts read args[i + 1] and args[i + 2].
            // SIZE needs no test for leading dashes, since parseLong refuses such text anyway, but
            // FILE does.
            if (i + 2 >= args.size() || !parseLong(args[i + 1], size) || size < kIconMinSize || size > kIconMaxSize ||
                args[i + 2].starts_with("--")) {
                error = "--icon wants SIZE FILE, a size in pixels from " + std::to_string(kIconMinSize) + " to " +
                        std::to_string(kIconMaxSize) + " and the PNG to write";
                return false;
            }
            o.iconSize = static_cast<int>(size);
            o.iconFile = args[i + 2];
            // Leaves i on FILE. For "--icon 64 a.png --maskable" i goes from 0 to 2, and the
            // loop's ++i brings it to --maskable at 3.
            i += 2;
        } else if (a == "--maskable") {
            o.iconMaskable = true;
        } else if (a == "--scene") {
            if (!need(i, a, o.scene))
                return false;
        } else if (a == "--replay") {
            if (!need(i, a, o.replayFile))
                return false;
        } else if (a == "--solve") {
            if (!need(i, a, o.solveFile))
                return false;
        } else if (a == "--shots") {
            if (!need(i, a, o.shotsDir))
                return false;
        } else if (a == "--write-replay") {
            if (!need(i, a, o.writeReplayFile))
                return false;
        } else if (a == "--write-trajectory") {
            if (!need(i, a, o.writeTrajectoryFile))
                return false;
        } else if (a == "--record") {
            if (!need(i, a, o.recordFile))
                return false;
        } else if (a == "--prefs-dir") {
            if (!need(i, a, o.prefsDir))
                return false;
        } else if (a == "--grain") {
            long g;
            if (!need(i, a, v))
                return false;
            if (!parseLong(v, g) || g < 0 || g > 100) {
                error = "--grain wants a whole percent from 0 to 100, got \"" + v + "\"";
                return false;
            }
            o.grain = static_cast<int>(g);
        } else if (a == "--assist") {
            long p;
            if (!need(i, a, v))
                return false;
            // Five fixed steps and no zero: runHeadless divides 100.0 by this value to stretch a
            // replay, so 80 makes it 1.25 times as long.
            if (!parseLong(v, p) || (p != 100 && p != 90 && p != 80 && p != 70 && p != 60)) {
                error = "--assist wants the speed in percent: 100, 90, 80, 70 or 60, got \"" + v + "\"";
                return false;
            }
            o.assist = static_cast<int>(p);
        } else if (a == "--size") {
            if (!need(i, a, v))
                return false;
            // Splits at the first x: "1280x720" gives 1280 and 720. A second x, as in
            // "1280x720x2", stays in the height, where parseLong refuses it.
            auto x = v.find('x');
            long w, h;
            if (x == std::string::npos || !parseLong(v.substr(0, x), w) || !parseLong(v.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192) {
                error = "--size wants WIDTHxHEIGHT in pixels, each from 16 to 8192, got \"" + v + "\"";
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--draw") {
            o.draw = true;
        } else if (a == "--frames") {
            long n;
            if (!need(i, a, v))
                return false;
            // The upper bound matters beyond running time: with --draw, runHeadless reserves room
            // for this many frame times before it starts.
            if (!parseLong(v, n) || n < 1 || n > kMaxFrames) {
                error = "--frames wants a whole number from 1 to " + std::to_string(kMaxFrames) + ", got \"" + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--fps") {
            double f;
            if (!need(i, a, v))
                return false;
            // Zero has to be refused because runHeadless steps the engine by 1.0 / fps. Fractions
            // such as 29.97 pass here; only --solve asks for more, further down.
            if (!parseDouble(v, f) || f <= 0 || f > 1000) {
                error = "--fps wants a number above 0 and at most 1000, got \"" + v + "\"";
                return false;
            }
            o.fps = f;
        } else if (a == "--watch") {
            if (!need(i, a, v))
                return false;
            o.watch.push_back(v);
        } else if (a == "--seed") {
            long s;
            if (!need(i, a, v))
                return false;
            // Parsed as a signed long, so a negative seed can be refused before the cast would
            // wrap it into a huge unsigned one.
            if (!parseLong(v, s) || s < 0) {
                error = "--seed wants a whole number of at least 0, got \"" + v + "\"";
                return false;
            }
            o.seed = static_cast<std::uint64_t>(s);
        } else if (a == "--screenshot") {
            if (!need(i, a, v))
                return false;
            auto at = v.rfind('@');
            long frame;
            if (at == std::string::npos || at == 0 || !parseLong(v.substr(at + 1), frame) || frame < 0) {
                error = "--screenshot wants FILE@FRAME (a frame number of at least 0), got \"" + v + "\"";
                return false;
            }
            o.screenshots.push_back({v.substr(0, at), frame});
        } else {
            // Stray words end up here too, such as a file name with no option before it.
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Judged after the loop, so the order of the flags does not matter: "--frames 10 --headless"
    // is as good as the reverse. For frames and fps the test is whether the optional was set, not
    // what it holds.
    bool headless = o.mode == Options::Mode::Headless;
    if (!headless && (!o.replayFile.empty() || o.frames || o.fps || !o.screenshots.empty() || !o.watch.empty() ||
                      o.draw)) {
        error = "--replay, --frames, --fps, --screenshot, --watch and --draw go with --headless";
        return false;
    }
    if ((!o.solveFile.empty() || !o.writeReplayFile.empty() || !o.writeTrajectoryFile.empty()) && !headless) {
        error = "--solve, --write-replay and --write-trajectory go with --headless";
        return false;
    }
    // --solve has been tied to --headless just above, so tying --shots to --solve ties it to
    // --headless as well.
    if (!o.shotsDir.empty() && o.solveFile.empty()) {
        error = "--shots goes with --solve";
        return false;
    }
    // --write-trajectory has no such rule, because runHeadless can also record the way of a plain
    // or replayed run.
    if (!o.writeReplayFile.empty() && o.solveFile.empty()) {
        error = "--write-replay goes with --solve";
        return false;
    }
    // A plan's steps become whole frames, and its replay names a whole frame rate.
    if (!o.solveFile.empty() && o.fps && *o.fps != std::floor(*o.fps)) {
        // Reached for a rate such as 29.97, whose floor is 29; 30 and 30.0 both pass.
        error = "--fps with --solve wants a whole number of frames a second";
        return false;
    }
    // runHeadless hands over to runSolve before it would load a replay, so without this check the
    // replay would be dropped without a word.
    if (!o.solveFile.empty() && !o.replayFile.empty()) {
        error = "--solve makes its own input; it cannot be combined with --replay";
        return false;
    }
    // Window is the mode when no mode flag is given, so --record works on its own and fails beside
    // --headless, --check and the rest.
    if (o.mode != Options::Mode::Window && !o.recordFile.empty()) {
        error = "--record plays in the window; it cannot be combined with another mode";
        return false;
    }
    if (o.iconMaskable && o.mode != Options::Mode::Icon) {
        error = "--maskable goes with --icon";
        return false;
    }
    // These modes do not play a scene: --check takes its files as arguments, and the save and icon
    // modes get their own fields from runMain.
    if ((o.mode == Options::Mode::Check || o.mode == Options::Mode::SaveShow || o.mode == Options::Mode::SaveWrite ||
         o.mode == Options::Mode::Icon) &&
        !o.scene.empty()) {
        error = "--scene does not go with this mode";
        return false;
    }
    // No file has been opened so far. A scene, plan or replay that does not exist comes to light
    // when the chosen mode runs.
    return true;
}

} // namespace gloam
