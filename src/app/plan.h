#pragma once
// Solutions as goal-directed steps, played against the real simulation and written out as a
// replay. A plan is
//
//   {"scene": "1-2", "fps": 50,
//    "steps": [{"hold": ["right"], "until": {"player.x": {"min": 4.2}}},
//              {"hold": ["right"], "tap": "jump", "for": 0.6},
//              {"until": {"player.grounded": true}, "within": 3},
//              {"touch": [0.93, 0.12]}],
//    "expect": {"stage_cleared": true}}
//
// A step holds its keys for its whole length ("hold": key names, "jump" and "act" allowed for
// space and e), taps one key on its first frame ("tap") or touches a viewport point for one frame
// ("touch", x and y in 0..1 from the bottom left) or sends the application to the background or
// back ("app": "pause" or "resume"). It lasts "for" seconds, or "until" its
// condition holds (at most "within" seconds, 20 by default; past that the plan fails, naming the
// step). Conditions are the dotted keys of the headless summary ("player.x", "stage_cleared",
// "last_scene") or "object:NAME.x", "object:NAME.y", "object:NAME.active" for any object named NAME,
// each an exact value or {"min": a, "max": b}. Seconds are seconds of the runner's clock (frames
// divided by fps), not game time. After its last step the plan runs on for "settle" seconds (1 by
// default) before its "expect" is checked. The plan's "fps" (50 by default) is the rate it plays and
// records at; --fps replaces it, so one plan proves its stage at any rate.
#include "app/options.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>

namespace gloam {

class Engine;

/// Whether the summary (plus the objects of the running scene) meets every entry of `want`;
/// `why` names the first entry that does not.
bool conditionHolds(Engine& engine, const nlohmann::ordered_json& summary, const nlohmann::ordered_json& want,
                    std::string& why);

/// --headless --solve PLAN [--fps F] [--write-replay FILE]: plays the plan (at F frames a second
/// when given) and, when every step finished and the plan's expectations hold, writes the replay
/// stamped with the scene's version.
int runSolve(const Options& options, std::ostream& out, std::ostream& err);

} // namespace gloam
