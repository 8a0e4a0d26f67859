/*
 * Reads a JSON plan, checks it in full, and plays its steps against a running engine while
 * recording the input as a replay. Parsing turns seconds into frames at one rate, so playing
 * compares frame counts and nothing else. The player queues events into the replay for the frame
 * about to run, then feeds that same replay to the engine, which makes the recording and the run
 * one thing. After a step's frame the headless summary is built and tested against the step's
 * condition; a step may instead hand over to other plans as the game changes scene. The entry
 * point opens the runtime first, plays, settles, checks the expectations and then writes the
 * replay and perhaps a trajectory.
 */
#include "app/plan.h"

#include "app/runtime.h"
#include "platform/data/scene_version.h"
#include "app/summary.h"
#include "app/trajectory_file.h"
#include "game/stage/trajectory_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/replay.h"
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

// A step ends in one of three ways: after `forFrames` when that is 0 or more, when `until` holds
// with `withinFrames` as the limit, or, with `follow` set, when `followTo` comes up again.
// Key::Count as `tap` means no tap.
struct PlanStep {
    std::vector<Key> hold;
    Key tap = Key::Count;
    bool touch = false;
    Vec2 touchAt;
    /// 1 sends the application to the background, 0 brings it back, -1 neither.
    int app = -1;
    long forFrames = -1; // -1: until the condition holds
    Json until;
    // The limit for "until" and "follow" steps; it stays 0 and unread for a step of fixed length.
    long withinFrames = 0;
    /// A "follow" step plays on through whatever scenes the game loads, each by its own plan,
    /// until the scene `followTo` comes up again.
    bool follow = false;
    // An object from scene name to plan name, checked to hold strings when the plan was read.
    Json followPlans;
    std::string followTo;
    std::string shot; // with --shots: a screenshot NAME-SHOT.png as the step begins
    std::string text; // the step as written, for messages
};

// The frame counts in here are already worked out for `fps`, so a different rate means reading the
// file again, not changing the field.
struct Plan {
    std::string path;
    std::string scene;
    int fps = 50;
    std::vector<PlanStep> steps;
    // Null when the plan has none; a null Json counts as empty, which is how the callers skip the
    // check.
    Json expect;
    long settleFrames = 50; // a second after the last step, at any rate
};

/// Where a plan's "follow" step finds the plan for a scene: the name it maps to, else the scene's
/// own name, as NAME.plan.json beside the plan that follows.
std::string followedPlanPath(const Plan& plan, const PlanStep& step, const std::string& scene)
{
    // With plans/1-1.plan.json following and {"1-2": "alt"} as its map, scene 1-2 gives
    // plans/alt.plan.json and scene 1-3, not in the map, gives plans/1-3.plan.json.
    std::string name = scene;
    if (step.followPlans.contains(scene)) // names checked as the plan was read
        name = step.followPlans[scene].get<std::string>();
    return (std::filesystem::path(plan.path).parent_path() / (name + ".plan.json")).string();
}

// Plans name actions where the engine names keys; other names go to keyFromName as they are. The
// parser takes Key::Count as an unknown key.
Key planKey(const std::string& name)
{
    if (name == "jump")
        return Key::Space;
    if (name == "act")
        return Key::E;
    return keyFromName(name);
}

// Rounds to the nearest frame: 0.6 s at 50 fps is 30 frames, while 0.005 s is 0.25 and becomes 0.
// That is why a "for" is raised to at least one frame where it is used.
long framesOf(const Json& seconds, int fps) { return std::lround(seconds.get<double>() * fps); }

// Checks without converting. A missing key passes, so the caller can supply its default; a value
// that passes is finite and in range, which keeps the later rounding to a long within bounds.
bool readSeconds(const Json& j, const char* key, double max, std::string& error, const std::string& where)
{
    if (!j.contains(key))
        return true;
    if (!j[key].is_number() || !std::isfinite(j[key].get<double>()) || j[key].get<double>() < 0 ||
        j[key].get<double>() > max) {
        error = where + "\"" + key + "\" must be seconds in 0.." + std::to_string(static_cast<int>(max));
        return false;
    }
    return true;
}

/// Reads a plan; `fps` above 0 plans at that rate instead of the plan's own, its seconds turned
/// into that rate's frames.
/// Each condition is a value to equal or {"min": N, "max": N} (either or both, numbers).
bool readConditions(const Json& conditions, const std::string& where, std::string& error)
{
    // A wanted value that is not an object passes as an exact match, whatever its type. An object
    // must be a range, so a misspelt bound such as {"mn": 4} is refused here rather than compared
    // literally during the run.
    for (const auto& [key, wanted] : conditions.items()) {
        if (!wanted.is_object())
            continue;
        // Starting from this refuses {}, which the loop below would otherwise let through.
        bool bounded = !wanted.empty();
        for (const auto& [bound, value] : wanted.items())
            bounded = bounded && (bound == "min" || bound == "max") && value.is_number() &&
                      std::isfinite(value.get<double>());
        if (!bounded) {
            error = where + "\"" + key + "\" wants a value or {\"min\": N, \"max\": N} with numbers, not " + wanted.dump();
            return false;
        }
    }
    return true;
}

// Stops at the first fault with `error` set and the path in front. `plan` may be partly filled by
// then, so it must not be used after a false return.
bool parsePlan(const std::string& path, int fps, Plan& plan, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches together with valid JSON that is not an object.
    Json j = Json::parse(s.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    if (!j.contains("scene") || !j["scene"].is_string() || !j.contains("steps") || !j["steps"].is_array()) {
        error = path + ": a plan is {\"scene\": NAME, \"steps\": [...]}";
        return false;
    }
    plan.path = path;
    plan.scene = j["scene"].get<std::string>();
    if (j.contains("fps")) {
        // A whole number is required, so 50.0 is refused as well as 0 and 1001.
        if (!j["fps"].is_number_integer() || j["fps"].get<long>() < 1 || j["fps"].get<long>() > 1000) {
            error = path + ": \"fps\" must be a whole number in 1..1000";
            return false;
        }
        plan.fps = j["fps"].get<int>();
    }
    // The rate has to be settled before the first framesOf below. A "for" of 0.6 is 30 frames at
    // 50 fps but 60 when the caller asks for 100.
    if (fps > 0)
        plan.fps = fps;
    if (!readSeconds(j, "settle", 60, error, path + ": "))
        return false;
    plan.settleFrames = framesOf(j.value("settle", Json(1.0)), plan.fps);
    if (j.contains("expect")) {
        if (!j["expect"].is_object()) {
            error = path + ": \"expect\" must be an object of dotted keys";
            return false;
        }
        if (!readConditions(j["expect"], path + ": \"expect\": ", error))
            return false;
        plan.expect = j["expect"];
    }
    // A key outside this set fails the plan, so a typing slip is reported instead of quietly
    // dropped. A "note" is accepted and shows up again just in the step's text.
    static const std::set<std::string> kStepKeys = {"hold", "tap", "touch", "app", "for", "until", "within", "note",
                                                  "follow", "to", "shot"};
    for (std::size_t i = 0; i < j["steps"].size(); ++i) {
        const Json& e = j["steps"][i];
        // Steps count from 1 in messages, here and when one runs out of time.
        std::string where = path + ": step " + std::to_string(i + 1) + ": ";
        if (!e.is_object()) {
            error = where + "expected an object";
            return false;
        }
        for (const auto& [k, v] : e.items())
            if (!kStepKeys.count(k)) {
                error = where + "unknown key \"" + k + "\"";
                return false;
            }
        PlanStep step;
        step.text = e.dump();
        if (e.contains("shot")) {
            // The name goes into the middle of a single file name, NAME-SHOT.png, so separators
            // and dots are kept out.
            if (!e["shot"].is_string() || e["shot"].get<std::string>().empty() ||
                e["shot"].get<std::string>().find_first_of("/\\.") != std::string::npos) {
                error = where + "\"shot\" is a short name for the screenshot, without / or .";
                return false;
            }
            step.shot = e["shot"].get<std::string>();
        }
        if (e.contains("hold")) {
            if (!e["hold"].is_array()) {
                error = where + "\"hold\" must be a list of key names";
                return false;
            }
            for (const Json& k : e["hold"]) {
                // An entry that is not a string becomes Key::Count and is reported just like a
                // name that means no key.
                Key key = k.is_string() ? planKey(k.get<std::string>()) : Key::Count;
                if (key == Key::Count) {
                    error = where + "unknown key " + k.dump();
                    return false;
                }
                step.hold.push_back(key);
            }
        }
        if (e.contains("tap")) {
            step.tap = e["tap"].is_string() ? planKey(e["tap"].get<std::string>()) : Key::Count;
            if (step.tap == Key::Count) {
                error = where + "unknown key " + e["tap"].dump();
                return false;
            }
        }
        if (e.contains("touch")) {
            const Json& t = e["touch"];
            if (!t.is_array() || t.size() != 2 || !t[0].is_number() || !t[1].is_number() || t[0].get<double>() < 0 ||
                t[0].get<double>() > 1 || t[1].get<double>() < 0 || t[1].get<double>() > 1) {
                error = where + "\"touch\" must be [x, y] in viewport units (0..1)";
                return false;
            }
            step.touch = true;
            step.touchAt = {t[0].get<float>(), t[1].get<float>()};
        }
        if (e.contains("app")) {
            // A value that is not a string becomes empty and fails the comparison below, so one
            // message covers both mistakes.
            std::string a = e["app"].is_string() ? e["app"].get<std::string>() : "";
            if (a != "pause" && a != "resume") {
                error = where + "\"app\" is \"pause\" or \"resume\"";
                return false;
            }
            step.app = a == "pause" ? 1 : 0;
        }
        // Up to ten minutes for a fixed length and ten hours for a limit. Both are checked here,
        // before the branches below read them as numbers.
        if (!readSeconds(e, "for", 600, error, where) || !readSeconds(e, "within", 36000, error, where))
            return false;
        if (e.contains("for") && e.contains("until")) {
            error = where + "a step lasts \"for\" seconds or \"until\" a condition, not both";
            return false;
        }
        if (e.contains("follow")) {
            // Four keys leave room for "follow", "to", "within" and one more, such as a "note".
            if (!e["follow"].is_object() || !e.contains("to") || !e["to"].is_string() || e.size() > 4 ||
                e.contains("until") || e.contains("for")) {
                error = where + "a \"follow\" step is {\"follow\": {SCENE: PLAN, ...}, \"to\": SCENE, \"within\": SECONDS}";
                return false;
            }
            for (const auto& [scene, name] : e["follow"].items())
                if (!name.is_string()) {
                    error = where + "\"follow\" maps scene \"" + scene + "\" to a plan's name, not " + name.dump();
                    return false;
                }
            step.follow = true;
            step.followPlans = e["follow"];
            step.followTo = e["to"].get<std::string>();
            // An hour by default, 180000 frames at 50 fps, since a follow step may span many
            // scenes.
            step.withinFrames = framesOf(e.value("within", Json(3600.0)), plan.fps);
        } else if (e.contains("until")) {
            // An empty condition would hold at once, as conditionHolds finds no entry to fail, so
            // it is refused.
            if (!e["until"].is_object() || e["until"].empty()) {
                error = where + "\"until\" must be an object of dotted keys";
                return false;
            }
            if (!readConditions(e["until"], where + "\"until\": ", error))
                return false;
            step.until = e["until"];
            // The default of 20 s makes 1000 frames at 50 fps.
            step.withinFrames = framesOf(e.value("within", Json(20.0)), plan.fps);
        } else {
            // A bare tap, touch or application event lasts a frame more, so the press is seen before the next step.
            step.forFrames = e.contains("for") ? std::max(1L, framesOf(e["for"], plan.fps)) : 2;
        }
        plan.steps.push_back(std::move(step));
    }
    return true;
}

// Walks one dotted part at a time, by key in an object and by index in an array; null means the
// path leads nowhere. The result points into `j`, so it lasts no longer than `j` does. The digit
// and length tests come before stoul, which would throw on text or on a number too large.
const Json* lookup(const Json& j, const std::string& dotted)
{
    const Json* at = &j;
    std::stringstream parts(dotted);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (at->is_object() && at->contains(part)) {
            at = &(*at)[part];
        } else if (at->is_array() && !part.empty() && part.size() < 4 &&
                   std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                   std::stoul(part) < at->size()) {
            at = &(*at)[std::stoul(part)]; // "progress.answers.0"
        } else {
            return nullptr;
        }
    }
    return at;
}

std::string describe(const Json* v) { return v ? v->dump() : std::string("nothing"); }

} // namespace

// Entries are tested in order and the first that fails is put into `why`. Keys starting with
// "object:" ask the engine, the rest are looked up in the summary. An empty `want` holds.
bool conditionHolds(Engine& engine, const Json& summary, const Json& want, std::string& why)
{
    for (const auto& [key, wanted] : want.items()) {
        Json objectValue;
        // Stays null when the key, the object or the field does not exist, and the entry then
        // fails as "nothing".
        const Json* got = nullptr;
        if (key.starts_with("object:")) {
            std::string rest = key.substr(7);
            // The last dot splits name from field, so names may contain dots: "object:Door.left.x"
            // is field x of "Door.left". With no dot the field is empty, and the entry fails.
            auto dot = rest.rfind('.');
            std::string name = rest.substr(0, dot);
            std::string field = dot == std::string::npos ? "" : rest.substr(dot + 1);
            if (GameObject* o = engine.find(name)) {
                Vec3 p = o->transform().position();
                if (field == "x")
                    objectValue = p.x;
                else if (field == "y")
                    objectValue = p.y;
                else if (field == "active")
                    objectValue = o->activeInHierarchy();
            } else if (field == "active") {
                objectValue = false; // find sees active objects only
            }
            // Still null for an unknown field, or for a position asked of an object that was not
            // found.
            if (!objectValue.is_null())
                got = &objectValue;
        } else {
            got = lookup(summary, key);
        }
        bool ok = false;
        // Both bounds are inclusive, and a value that is not a number fails them: {"min": 4.2}
        // takes 4.2 and 5 but not true or "5".
        if (got && wanted.is_object() && (wanted.contains("min") || wanted.contains("max"))) {
            ok = got->is_number() && (!wanted.contains("min") || got->get<double>() >= wanted["min"].get<double>()) &&
                 (!wanted.contains("max") || got->get<double>() <= wanted["max"].get<double>());
        } else if (got) {
            // Exact, with no tolerance: a position that is a hair off its wanted value fails, so
            // moving values are better given a range.
            ok = *got == wanted;
        }
        if (!ok) {
            why = key + " is " + describe(got) + ", wanted " + wanted.dump();
            return false;
        }
    }
    return true;
}

namespace {

/// Plays plans against the engine, writing what it feeds into the replay as it goes.
class PlanPlayer {
public:
    // The scene must be loaded before this is built, because its name is taken here for the
    // summaries. `options` and `err` are kept as references and have to outlive the player.
    PlanPlayer(Engine& engine, const Options& options, int fps, std::ostream& err, RenderSystem* renderer)
        : engine_(engine), options_(options), fps_(fps), err_(err), firstScene_(engine.activeScene().name()),
          renderer_(renderer)
    {
        replay.fps = fps;
    }

    Replay replay;
    // The next frame to run, counted across followed plans too. Events queued now carry this
    // number and are fed by the next step().
    long frame = 0;
    /// Where the stage's player goes, for the hint's trajectory.
    TrajectoryRecorder trajectory;

    Json summary() const
    {
        Json j = summaryJson(engine_, firstScene_, frame, fps_, options_.seed);
        // A followed plan counts game time from its own scene's start, as when it runs alone.
        if (timeOffset_ != 0)
            j["game_time"] = std::round((engine_.time().timeAsDouble() - timeOffset_) * 1000.0) / 1000.0;
        return j;
    }

    // Runs one frame. Input for `frame` is fed before the engine runs it, and the counter moves on
    // last, so whatever is queued between two calls belongs to the later one.
    void step()
    {
        engine_.input().beginFrame();
        replay.feed(frame, engine_.input(), engine_.screen().width, engine_.screen().height);
        // A negative value means this frame brings no application event; 1 pauses and 0 resumes.
        if (replay.applicationPause() >= 0)
            engine_.applicationPause(replay.applicationPause() == 1);
        // Comes before the engine's frame, so the summary it looks at shows the state the previous
        // frame left.
        takeShots();
        engine_.frame(1.0 / fps_);
        trajectory.record(engine_);
        ++frame;
    }

    // Queues the key releases without running a frame; they take effect with the next step(), or
    // on the replay's last frame when no step follows.
    void release()
    {
        for (Key k : held_)
            keyEvent(k, 2);
        held_.clear();
    }

    /// Every step of `plan`; false (with the reason written) when one does not finish in time.
    bool play(const Plan& plan, int depth)
    {
        // "1-2.plan.json" becomes "1-2" for the screenshot names. The cut is by length, and
        // std::min keeps a shorter name from wrapping below zero; such a name ends up empty, which
        // takeShots() treats as no shots.
        shotName_ = std::filesystem::path(plan.path).filename().string();
        shotName_.resize(shotName_.size() - std::min(shotName_.size(), std::string(".plan.json").size()));
        shotFrom_ = frame;
        keyShot_ = false;
        for (std::size_t s = 0; s < plan.steps.size(); ++s) {
            const PlanStep& st = plan.steps[s];
            // A follow step queues no input of its own: follow() runs the frames through nested
            // calls of play().
            if (st.follow) {
                if (!follow(plan, st, depth))
                    return false;
                continue;
            }
            begin(st);
            if (!st.shot.empty() && !options_.shotsDir.empty() && renderer_)
                renderer_->requestScreenshot(
                    (std::filesystem::path(options_.shotsDir) / (shotName_ + "-" + st.shot + ".png")).string());
            long started = frame;
            for (;;) {
                // A frame runs before the first test, so a step lasts at least one frame and its
                // condition is judged after its own input has had an effect.
                step();
                // Began went in with the step's first frame and Ended is queued for the next one,
                // so the touch spans one frame. This happens before the step can end, so a
                // one-frame step still lifts the finger, on the first frame of what follows.
                if (touchDown_) {
                    touchEvent(TouchPhase::Ended, st.touchAt);
                    touchDown_ = false;
                }
                long ran = frame - started;
                if (st.forFrames >= 0) {
                    if (ran >= st.forFrames)
                        break;
                    continue;
                }
                // Built afresh after each frame of an "until" step; steps of fixed length skip the
                // cost.
                Json now = summary();
                std::string why;
                // Tested before the limit, so a condition that comes true on the last allowed
                // frame still counts.
                if (conditionHolds(engine_, now, st.until, why))
                    break;
                if (ran >= st.withinFrames) {
                    err_ << "gloam: " << plan.path << ": step " << (s + 1) << " " << st.text << " did not finish within "
                         << ran / static_cast<double>(fps_) << " s (" << why << ")\n"
                         << now.dump() << '\n';
                    return false;
                }
            }
        }
        return true;
    }

    /// Whether the run followed the game into other scenes: its replay depends on all it loaded.
    bool followed = false;

private:
    // The scene as a player meets it, a second in, and as the key is taken: what a stage's
    // author looks at after each change.
    void takeShots()
    {
        // Leaving early also spares the summary below, which is otherwise built each frame until
        // the key is taken.
        if (options_.shotsDir.empty() || !renderer_ || shotName_.empty())
            return;
        const std::filesystem::path dir = options_.shotsDir;
        // One second after play() began this plan, whatever the rate. Being an equality, it
        // matches a single frame per plan.
        if (frame == shotFrom_ + fps_)
            renderer_->requestScreenshot((dir / (shotName_ + "-start.png")).string());
        // Stays set once the key is seen, so one picture is taken; play() clears it for the next
        // plan.
        if (!keyShot_) {
            const Json now = summary();
            if (now.contains("player") && now["player"].value("key", false)) {
                keyShot_ = true;
                renderer_->requestScreenshot((dir / (shotName_ + "-key.png")).string());
            }
        }
    }

    // The actions used here are 0 for a tap, 1 for pressing down and 2 for letting go.
    void keyEvent(Key k, int action)
    {
        ReplayEvent e;
        e.frame = frame;
        e.isKey = true;
        e.key = k;
        e.keyAction = action;
        replay.events.push_back(e);
    }

    void touchEvent(TouchPhase phase, Vec2 at)
    {
        ReplayEvent e;
        e.frame = frame;
        e.finger = 9; // a finger of its own, apart from any a plan may hold
        e.phase = phase;
        e.viewport = at;
        replay.events.push_back(e);
    }

    // The replay being written is also what is played: events are added for the frame about to
    // run, so playing the file back later feeds exactly what this run was fed.
    void begin(const PlanStep& st)
    {
        // Compares with what is already down and queues just the difference. Going from [right] to
        // [right, jump] adds one press of Space and leaves right down without a break. The set
        // also merges a key listed twice.
        std::set<Key> want(st.hold.begin(), st.hold.end());
        for (Key k : held_)
            if (!want.count(k))
                keyEvent(k, 2);
        for (Key k : want)
            if (!held_.count(k))
                keyEvent(k, 1);
        held_ = want;
        if (st.tap != Key::Count)
            keyEvent(st.tap, 0);
        if (st.touch) {
            touchEvent(TouchPhase::Began, st.touchAt);
            // Tells play() to lift the finger after the frame that carries this touch.
            touchDown_ = true;
        }
        if (st.app >= 0) {
            ReplayEvent e;
            e.frame = frame;
            e.isApp = true;
            e.appPaused = st.app == 1;
            replay.events.push_back(e);
        }
    }

    /// Plays each scene the game moves on to by its own plan (its steps and then its expectations,
    /// without its settling), until `to` comes up.
    bool follow(const Plan& plan, const PlanStep& st, int depth)
    {
        // The plan given to runSolve plays at depth 0, so plans at depths 0 to 3 may follow others
        // and one at depth 4 may not. This ends the recursion when a plan leads back to itself.
        if (depth >= 4) {
            err_ << "gloam: " << plan.path << ": plans follow plans more than 4 deep\n";
            return false;
        }
        // Read while waiting for the next scene; the steps of a followed plan run under their own
        // limits.
        const long deadline = frame + st.withinFrames;
        std::size_t scenesPlayed = 0;
        for (;;) {
            const std::string scene = engine_.activeScene().name();
            // The count lets a step start in the very scene it is to return to: that scene's plan
            // is played once before its name can end the step.
            if (scenesPlayed > 0 && scene == st.followTo)
                return true;
            if (++scenesPlayed > 500) {
                err_ << "gloam: " << plan.path << ": followed 500 scenes without reaching \"" << st.followTo << "\"\n";
                return false;
            }
            Plan sub;
            std::string error;
            // Passing this run's rate overrides the followed plan's own, as its frames go into the
            // same replay.
            if (!parsePlan(followedPlanPath(plan, st, scene), fps_, sub, error)) {
                err_ << "gloam: " << plan.path << ": no plan to play scene \"" << scene << "\" on the way to \""
                     << st.followTo << "\": " << error << '\n';
                return false;
            }
            // Catches a mapped name whose plan was written for another scene.
            if (sub.scene != scene || sub.fps != fps_) {
                err_ << "gloam: " << sub.path << " is a plan for \"" << sub.scene << "\" at " << sub.fps
                     << " fps, but the game is at \"" << scene << "\" at " << fps_ << " fps\n";
                return false;
            }
            followed = true;
            // Taken before the plan plays, so a load that happens during it is noticed. Counting
            // loads as well as comparing names makes a reload of the same scene count as moving
            // on.
            const std::size_t loads = engine_.sceneLoads().size();
            const double offset = timeOffset_;
            // Set for the nested plan and put back afterwards, so the plan around it goes on
            // counting game time from its own start.
            timeOffset_ = engine_.time().timeAsDouble();
            bool ok = play(sub, depth + 1);
            std::string why;
            // Checked while the followed plan's time offset still applies, so a "game_time"
            // expectation reads as it would when that plan runs alone.
            if (ok && !sub.expect.empty() && !conditionHolds(engine_, summary(), sub.expect, why)) {
                err_ << "gloam: " << sub.path << ": on the way to \"" << st.followTo << "\" the plan ran to its end but "
                     << why << '\n';
                ok = false;
            }
            timeOffset_ = offset;
            if (!ok)
                return false;
            // Keys from the followed plan's last step go up with the next frame and do not carry
            // over into the next scene's plan.
            release();
            // On to the next scene the game loads (a plan may end there already).
            while (engine_.sceneLoads().size() == loads && engine_.activeScene().name() == scene) {
                // Tested before running another frame, so a deadline already passed during the
                // plan ends the wait at once.
                if (frame >= deadline) {
                    err_ << "gloam: " << plan.path << ": the game stayed in \"" << scene << "\" after its plan; \""
                         << st.followTo << "\" not reached\n";
                    return false;
                }
                step();
            }
        }
    }

    Engine& engine_;
    const Options& options_;
    int fps_;
    std::ostream& err_;
    std::string firstScene_;
    // The keys that are down according to the events queued so far; begin() and release() keep it
    // in step with the replay.
    std::set<Key> held_;
    bool touchDown_ = false;
    // The engine's time when the current followed plan began, 0 for the outermost one. A plan
    // begun at 42.5 s sees 2.6 as "game_time" when the engine is at 45.1.
    double timeOffset_ = 0;
    RenderSystem* renderer_;
    std::string shotName_;
    long shotFrom_ = 0;
    bool keyShot_ = false;
};

} // namespace

// Returns 0 on success, 1 for a refused or failed plan or a file that cannot be written, and
// otherwise the status from opening the runtime. The final summary goes to `out`, even when the
// expectations then fail; messages go to `err`.
int runSolve(const Options& options, std::ostream& out, std::ostream& err)
{
    Plan plan;
    std::string error;
    // 0 stands for no rate given and leaves the plan's own in force.
    if (!parsePlan(options.solveFile, options.fps ? static_cast<int>(*options.fps) : 0, plan, error)) {
        err << "gloam: plan refused: " << error << '\n';
        return 1;
    }
    // A copy, as the scene may have to be filled in from the plan. A scene named in the options
    // must agree with it.
    Options run = options;
    if (run.scene.empty())
        run.scene = plan.scene;
    if (run.scene != plan.scene) {
        err << "gloam: " << options.solveFile << " is a plan for \"" << plan.scene << "\", not \"" << run.scene << "\"\n";
        return 1;
    }
    Runtime runtime;
    if (int status = runtime.open(run, true, err))
        return status;
    Engine& engine = runtime.engine();
    if (!options.shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.shotsDir, ec);
        if (ec) {
            err << "gloam: " << options.shotsDir << ": cannot make the folder for screenshots (" << ec.message() << ")\n";
            return 1;
        }
    }
    PlanPlayer player(engine, options, plan.fps, err, runtime.renderer());
    if (!player.play(plan, 0))
        return 1;
    // The keys go up on the first settling frame. With a settle of 0 no frame runs here and the
    // releases are left to the replay's extra frame.
    player.release();
    for (long i = 0; i < plan.settleFrames; ++i)
        player.step();

    Json summary = player.summary();
    out << summary.dump() << '\n';
    std::string why;
    if (!plan.expect.empty() && !conditionHolds(engine, summary, plan.expect, why)) {
        err << "gloam: " << options.solveFile << ": the plan ran to its end but " << why << '\n';
        return 1;
    }
    // Without a replay to write the run is done, and no trajectory is written either.
    if (options.writeReplayFile.empty())
        return 0;
    // One event a line, so a re-recorded solution reads as a small diff.
    Json events = Json::parse(player.replay.toJson())["events"];
    Json head;
    head["fps"] = plan.fps;
    // A key let go as the run ends falls on the frame after its last: the replay runs that too.
    head["frames"] = std::max(player.frame, player.replay.lastFrame() + 1);
    head["made_for"] = {{"scene", plan.scene}, {"version", sceneVersion(runtime.library(), plan.scene)}};
    // A plan that follows the game through other scenes depends on each of them and on the order
    // the build list gives them.
    if (player.followed) {
        // Keyed by name, so a scene loaded several times has one entry.
        Json scenes = Json::object();
        for (const SceneLoadRecord& load : engine.sceneLoads())
            scenes[load.name] = sceneVersion(runtime.library(), load.name);
        head["made_for"]["scenes"] = scenes;
        head["made_for"]["build"] = buildListVersion(runtime.library());
    }
    // A scene may have several plans (NAME.plan.json each): the command names this one.
    std::string planName = std::filesystem::path(options.solveFile).filename().string();
    if (planName.ends_with(".plan.json"))
        planName.resize(planName.size() - std::string(".plan.json").size());
    head["made_by"] = "scripts/solve " + planName;
    std::string text = head.dump();
    // Drops the closing brace so the events can be appended by hand, one to a line, and the object
    // closed again. With no events the tail reads "events": []}.
    text.pop_back();
    text += ",\n \"events\": [";
    for (std::size_t i = 0; i < events.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + events[i].dump();
    text += events.empty() ? "]}\n" : "\n ]}\n";
    std::ofstream o(options.writeReplayFile, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o) {
        err << "gloam: " << options.writeReplayFile << ": cannot be written\n";
        return 1;
    }
    err << "gloam: replay written to " << options.writeReplayFile << " (" << player.replay.events.size() << " events, "
        << player.frame << " frames)\n";
    // Beside a stage's solution, the way it went: the ghost of a hint walks it.
    if (!options.writeTrajectoryFile.empty()) {
        // The path is kept when the plan stayed with its own scene, cleared the stage and recorded
        // something; the exit status is then that of writing it. Otherwise a message says so and
        // the run still succeeds, as the replay is already written.
        if (!player.followed && summary.value("stage_cleared", false) && player.trajectory.recorded())
            return writeTrajectory(player.trajectory, sceneVersion(runtime.library(), plan.scene), head["made_by"].get<std::string>(),
                                   options.writeTrajectoryFile, err);
        err << "gloam: no trajectory written: " << options.solveFile << " does not clear a stage by itself\n";
    }
    return 0;
}

} // namespace gloam
