#include "app/options.h"

#include <charconv>
#include <cmath>

namespace gloam {
namespace {

// As long as a replay may run: 5.5 hours at 50 frames per second.
constexpr long kMaxFrames = 1000000;

bool parseLong(const std::string& s, long& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parseDouble(const std::string& s, double& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

} // namespace

std::string usageText()
{
    return "usage:\n"
           "  gloam [--scene NAME] [--record FILE] [--prefs-dir DIR] [--seed S] [--grain PERCENT]\n"
           "      play in a window (1280x720, resizable; F11 fullscreen, F12 screenshot);\n"
           "      --record writes what you do as a replay\n"
           "  gloam --headless [--scene NAME] [--replay FILE] [--frames N] [--fps F] [--seed S]\n"
           "        [--prefs-dir DIR] [--grain PERCENT] [--screenshot FILE@FRAME]... [--watch NAME]...\n"
           "      run without window or sound, 1/F seconds of real time per frame (F = 50),\n"
           "      and print one JSON summary line (--watch adds an object's x, y and active flag)\n"
           "      --grain: the old film's strength for this run, 0 to 100 (default: the stored\n"
           "      setting, else 100)\n"
           "  gloam --headless --solve PLAN [--write-replay FILE] [--scene NAME]\n"
           "      play a plan of goal-directed steps and write it out as a replay\n"
           "  gloam --check [FILE...]      validate scene files (default: every shipped scene)\n"
           "  gloam --save-show [--prefs-dir DIR]        print the stored save record\n"
           "  gloam --save-write FILE [--prefs-dir DIR]  store the record in FILE as the save\n"
           "  gloam --help\n";
}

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
        if (a == "--help" || a == "-h") {
            o.mode = Options::Mode::Help;
            return true;
        } else if (a == "--headless") {
            if (!setMode(Options::Mode::Headless, a))
                return false;
        } else if (a == "--check") {
            if (!setMode(Options::Mode::Check, a))
                return false;
            while (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                o.checkFiles.push_back(args[++i]);
        } else if (a == "--save-show") {
            if (!setMode(Options::Mode::SaveShow, a))
                return false;
        } else if (a == "--save-write") {
            if (!setMode(Options::Mode::SaveWrite, a) || !need(i, a, o.saveFile))
                return false;
        } else if (a == "--scene") {
            if (!need(i, a, o.scene))
                return false;
        } else if (a == "--replay") {
            if (!need(i, a, o.replayFile))
                return false;
        } else if (a == "--solve") {
            if (!need(i, a, o.solveFile))
                return false;
        } else if (a == "--write-replay") {
            if (!need(i, a, o.writeReplayFile))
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
        } else if (a == "--frames") {
            long n;
            if (!need(i, a, v))
                return false;
            if (!parseLong(v, n) || n < 1 || n > kMaxFrames) {
                error = "--frames wants a whole number from 1 to " + std::to_string(kMaxFrames) + ", got \"" + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--fps") {
            double f;
            if (!need(i, a, v))
                return false;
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
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    bool headless = o.mode == Options::Mode::Headless;
    if (!headless && (!o.replayFile.empty() || o.frames || o.fps || !o.screenshots.empty() || !o.watch.empty())) {
        error = "--replay, --frames, --fps, --screenshot and --watch go with --headless";
        return false;
    }
    if ((!o.solveFile.empty() || !o.writeReplayFile.empty()) && !headless) {
        error = "--solve and --write-replay go with --headless";
        return false;
    }
    if (!o.writeReplayFile.empty() && o.solveFile.empty()) {
        error = "--write-replay goes with --solve";
        return false;
    }
    if (!o.solveFile.empty() && !o.replayFile.empty()) {
        error = "--solve makes its own input; it cannot be combined with --replay";
        return false;
    }
    if (o.mode != Options::Mode::Window && !o.recordFile.empty()) {
        error = "--record plays in the window; it cannot be combined with another mode";
        return false;
    }
    if ((o.mode == Options::Mode::Check || o.mode == Options::Mode::SaveShow || o.mode == Options::Mode::SaveWrite) &&
        !o.scene.empty()) {
        error = "--scene does not go with this mode";
        return false;
    }
    return true;
}

} // namespace gloam
