#include "app/plan.h"

#include "app/runtime.h"
#include "app/scene_version.h"
#include "app/summary.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/replay.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

struct PlanStep {
    std::vector<Key> hold;
    Key tap = Key::Count;
    bool touch = false;
    Vec2 touchAt;
    /// 1 sends the application to the background, 0 brings it back, -1 neither.
    int app = -1;
    long forFrames = -1; // -1: until the condition holds
    Json until;
    long withinFrames = 0;
    std::string text; // the step as written, for messages
};

struct Plan {
    std::string scene;
    int fps = 50;
    std::vector<PlanStep> steps;
    Json expect;
    long settleFrames = 50;
};

Key planKey(const std::string& name)
{
    if (name == "jump")
        return Key::Space;
    if (name == "act")
        return Key::E;
    return keyFromName(name);
}

long framesOf(const Json& seconds, int fps) { return std::lround(seconds.get<double>() * fps); }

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

bool parsePlan(const std::string& path, Plan& plan, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    Json j = Json::parse(s.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = path + ": not a JSON object";
        return false;
    }
    if (!j.contains("scene") || !j["scene"].is_string() || !j.contains("steps") || !j["steps"].is_array()) {
        error = path + ": a plan is {\"scene\": NAME, \"steps\": [...]}";
        return false;
    }
    plan.scene = j["scene"].get<std::string>();
    if (j.contains("fps")) {
        if (!j["fps"].is_number_integer() || j["fps"].get<long>() < 1 || j["fps"].get<long>() > 1000) {
            error = path + ": \"fps\" must be a whole number in 1..1000";
            return false;
        }
        plan.fps = j["fps"].get<int>();
    }
    if (!readSeconds(j, "settle", 60, error, path + ": "))
        return false;
    if (j.contains("settle"))
        plan.settleFrames = framesOf(j["settle"], plan.fps);
    if (j.contains("expect")) {
        if (!j["expect"].is_object()) {
            error = path + ": \"expect\" must be an object of dotted keys";
            return false;
        }
        plan.expect = j["expect"];
    }
    static const std::set<std::string> kStepKeys = {"hold", "tap", "touch", "app", "for", "until", "within", "note"};
    for (std::size_t i = 0; i < j["steps"].size(); ++i) {
        const Json& e = j["steps"][i];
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
        if (e.contains("hold")) {
            if (!e["hold"].is_array()) {
                error = where + "\"hold\" must be a list of key names";
                return false;
            }
            for (const Json& k : e["hold"]) {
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
            std::string a = e["app"].is_string() ? e["app"].get<std::string>() : "";
            if (a != "pause" && a != "resume") {
                error = where + "\"app\" is \"pause\" or \"resume\"";
                return false;
            }
            step.app = a == "pause" ? 1 : 0;
        }
        if (!readSeconds(e, "for", 600, error, where) || !readSeconds(e, "within", 600, error, where))
            return false;
        if (e.contains("for") && e.contains("until")) {
            error = where + "a step lasts \"for\" seconds or \"until\" a condition, not both";
            return false;
        }
        if (e.contains("until")) {
            if (!e["until"].is_object() || e["until"].empty()) {
                error = where + "\"until\" must be an object of dotted keys";
                return false;
            }
            step.until = e["until"];
            step.withinFrames = framesOf(e.value("within", Json(20.0)), plan.fps);
        } else {
            // A bare tap, touch or application event lasts a frame more, so the press is seen before the next step.
            step.forFrames = e.contains("for") ? std::max(1L, framesOf(e["for"], plan.fps)) : 2;
        }
        plan.steps.push_back(std::move(step));
    }
    return true;
}

const Json* lookup(const Json& j, const std::string& dotted)
{
    const Json* at = &j;
    std::stringstream parts(dotted);
    std::string part;
    while (std::getline(parts, part, '.')) {
        if (!at->is_object() || !at->contains(part))
            return nullptr;
        at = &(*at)[part];
    }
    return at;
}

std::string describe(const Json* v) { return v ? v->dump() : std::string("nothing"); }

} // namespace

bool conditionHolds(Engine& engine, const Json& summary, const Json& want, std::string& why)
{
    for (const auto& [key, wanted] : want.items()) {
        Json objectValue;
        const Json* got = nullptr;
        if (key.starts_with("object:")) {
            std::string rest = key.substr(7);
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
            if (!objectValue.is_null())
                got = &objectValue;
        } else {
            got = lookup(summary, key);
        }
        bool ok = false;
        if (got && wanted.is_object() && (wanted.contains("min") || wanted.contains("max"))) {
            ok = got->is_number() && (!wanted.contains("min") || got->get<double>() >= wanted["min"].get<double>()) &&
                 (!wanted.contains("max") || got->get<double>() <= wanted["max"].get<double>());
        } else if (got) {
            ok = *got == wanted;
        }
        if (!ok) {
            why = key + " is " + describe(got) + ", wanted " + wanted.dump();
            return false;
        }
    }
    return true;
}

int runSolve(const Options& options, std::ostream& out, std::ostream& err)
{
    Plan plan;
    std::string error;
    if (!parsePlan(options.solveFile, plan, error)) {
        err << "gloam: plan refused: " << error << '\n';
        return 1;
    }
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
    const std::string firstScene = engine.activeScene().name();
    const double dt = 1.0 / plan.fps;

    Replay replay;
    replay.fps = plan.fps;
    std::set<Key> held;
    long frame = 0;
    bool touchDown = false;
    auto keyEvent = [&](Key k, int action) {
        ReplayEvent e;
        e.frame = frame;
        e.isKey = true;
        e.key = k;
        e.keyAction = action;
        replay.events.push_back(e);
    };
    auto touchEvent = [&](TouchPhase phase, Vec2 at) {
        ReplayEvent e;
        e.frame = frame;
        e.finger = 9; // a finger of its own, apart from any a plan may hold
        e.phase = phase;
        e.viewport = at;
        replay.events.push_back(e);
    };
    // The replay being written is also what is played: events are added for the frame about to
    // run, so playing the file back later feeds exactly what this run was fed.
    auto step = [&]() {
        engine.input().beginFrame();
        replay.feed(frame, engine.input(), engine.screen().width, engine.screen().height);
        if (replay.applicationPause() >= 0)
            engine.applicationPause(replay.applicationPause() == 1);
        engine.frame(dt);
        ++frame;
    };

    for (std::size_t s = 0; s < plan.steps.size(); ++s) {
        const PlanStep& st = plan.steps[s];
        std::set<Key> want(st.hold.begin(), st.hold.end());
        for (Key k : held)
            if (!want.count(k))
                keyEvent(k, 2);
        for (Key k : want)
            if (!held.count(k))
                keyEvent(k, 1);
        held = want;
        if (st.tap != Key::Count)
            keyEvent(st.tap, 0);
        if (st.touch) {
            touchEvent(TouchPhase::Began, st.touchAt);
            touchDown = true;
        }
        if (st.app >= 0) {
            ReplayEvent e;
            e.frame = frame;
            e.isApp = true;
            e.appPaused = st.app == 1;
            replay.events.push_back(e);
        }
        long started = frame;
        for (;;) {
            step();
            if (touchDown) {
                touchEvent(TouchPhase::Ended, st.touchAt);
                touchDown = false;
            }
            long ran = frame - started;
            if (st.forFrames >= 0) {
                if (ran >= st.forFrames)
                    break;
                continue;
            }
            Json summary = summaryJson(engine, firstScene, frame, plan.fps, options.seed);
            std::string why;
            if (conditionHolds(engine, summary, st.until, why))
                break;
            if (ran >= st.withinFrames) {
                err << "gloam: " << options.solveFile << ": step " << (s + 1) << " " << st.text << " did not finish within "
                    << ran / static_cast<double>(plan.fps) << " s (" << why << ")\n"
                    << summary.dump() << '\n';
                return 1;
            }
        }
    }
    for (Key k : held)
        keyEvent(k, 2);
    for (long i = 0; i < plan.settleFrames; ++i)
        step();

    Json summary = summaryJson(engine, firstScene, frame, plan.fps, options.seed);
    out << summary.dump() << '\n';
    std::string why;
    if (!plan.expect.empty() && !conditionHolds(engine, summary, plan.expect, why)) {
        err << "gloam: " << options.solveFile << ": the plan ran to its end but " << why << '\n';
        return 1;
    }
    if (options.writeReplayFile.empty())
        return 0;
    // One event a line, so a re-recorded solution reads as a small diff.
    Json events = Json::parse(replay.toJson())["events"];
    Json head;
    head["fps"] = plan.fps;
    head["frames"] = frame;
    head["made_for"] = {{"scene", plan.scene}, {"version", sceneVersion(runtime.library(), plan.scene)}};
    // A scene may have several plans (NAME.plan.json each): the command names this one.
    std::string planName = std::filesystem::path(options.solveFile).filename().string();
    if (planName.ends_with(".plan.json"))
        planName.resize(planName.size() - std::string(".plan.json").size());
    head["made_by"] = "scripts/solve " + planName;
    std::string text = head.dump();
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
    err << "gloam: replay written to " << options.writeReplayFile << " (" << replay.events.size() << " events, " << frame
        << " frames)\n";
    return 0;
}

} // namespace gloam
