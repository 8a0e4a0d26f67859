#include "platform/input/replay.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

bool fail(std::string& error, const std::string& path, const std::string& where, const std::string& message)
{
    error = path + ": " + where + message;
    return false;
}

bool readUnit(const Json& e, const char* key, float& out)
{
    if (!e.contains(key) || !e[key].is_number())
        return false;
    double v = e[key].get<double>();
    if (!std::isfinite(v) || v < 0.0 || v > 1.0)
        return false;
    out = static_cast<float>(v);
    return true;
}

} // namespace

bool Replay::load(const std::string& path, Replay& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str(), path, out, error);
}

bool Replay::parse(const std::string& text, const std::string& path, Replay& out, std::string& error)
{
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return fail(error, path, "", std::string("not JSON: ") + e.what());
    }
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        return fail(error, path, "", "expected {\"fps\": N, \"events\": [...]}");
    Replay r;
    if (j.contains("fps")) {
        if (!j["fps"].is_number_integer() || j["fps"].get<int>() < 1 || j["fps"].get<int>() > 1000)
            return fail(error, path, "", "\"fps\" must be a whole number in 1..1000");
        r.fps = j["fps"].get<int>();
    }
    long previous = 0;
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
        const Json& e = j["events"][i];
        std::string where = "event " + std::to_string(i) + ": ";
        if (!e.is_object())
            return fail(error, path, where, "expected an object");
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<long>() < 0)
            return fail(error, path, where, "\"frame\" must be a whole number >= 0");
        ReplayEvent ev;
        ev.frame = e["frame"].get<long>();
        if (ev.frame < previous)
            return fail(error, path, where, "frame " + std::to_string(ev.frame) + " comes before frame " + std::to_string(previous));
        previous = ev.frame;
        if (e.contains("app")) {
            std::string a = e["app"].is_string() ? e["app"].get<std::string>() : "";
            if (a != "pause" && a != "resume")
                return fail(error, path, where, "\"app\" is \"pause\" or \"resume\", got " + e["app"].dump());
            ev.isApp = true;
            ev.appPaused = a == "pause";
            for (const auto& [k, v] : e.items())
                if (k != "frame" && k != "app")
                    return fail(error, path, where, "unknown key \"" + k + "\"");
        } else if (e.contains("key")) {
            if (!e["key"].is_string() || keyFromName(e["key"].get<std::string>()) == Key::Count)
                return fail(error, path, where, "unknown key " + e["key"].dump());
            ev.isKey = true;
            ev.key = keyFromName(e["key"].get<std::string>());
            if (e.contains("phase")) {
                std::string p = e["phase"].is_string() ? e["phase"].get<std::string>() : "";
                if (p == "down")
                    ev.keyAction = 1;
                else if (p == "up")
                    ev.keyAction = 2;
                else
                    return fail(error, path, where, "a key's phase is \"down\" or \"up\", got " + e["phase"].dump());
            }
            for (const auto& [k, v] : e.items())
                if (k != "frame" && k != "key" && k != "phase")
                    return fail(error, path, where, "unknown key \"" + k + "\"");
        } else {
            if (!e.contains("finger") || !e["finger"].is_number_integer() || e["finger"].get<int>() < 0 ||
                e["finger"].get<int>() >= Input::kMaxTouches)
                return fail(error, path, where, "\"finger\" must be a whole number in 0..9");
            ev.finger = e["finger"].get<int>();
            if (!e.contains("phase") || !e["phase"].is_string() || !phaseFromName(e["phase"].get<std::string>(), ev.phase))
                return fail(error, path, where,
                            "\"phase\" must be began, moved, stationary, ended or cancelled, got " +
                                (e.contains("phase") ? e["phase"].dump() : std::string("nothing")));
            if (!readUnit(e, "x", ev.viewport.x) || !readUnit(e, "y", ev.viewport.y))
                return fail(error, path, where, "\"x\" and \"y\" must be numbers in 0..1");
            for (const auto& [k, v] : e.items())
                if (k != "frame" && k != "finger" && k != "phase" && k != "x" && k != "y")
                    return fail(error, path, where, "unknown key \"" + k + "\"");
        }
        r.events.push_back(ev);
    }
    out = std::move(r);
    return true;
}

std::string Replay::toJson() const
{
    Json j;
    j["fps"] = fps;
    j["events"] = Json::array();
    for (const ReplayEvent& e : events) {
        Json ev;
        ev["frame"] = e.frame;
        if (e.isApp) {
            ev["app"] = e.appPaused ? "pause" : "resume";
        } else if (e.isKey) {
            ev["key"] = std::string(keyName(e.key));
            if (e.keyAction != 0)
                ev["phase"] = e.keyAction == 1 ? "down" : "up";
        } else {
            ev["finger"] = e.finger;
            ev["phase"] = std::string(phaseName(e.phase));
            ev["x"] = std::round(e.viewport.x * 10000.0) / 10000.0;
            ev["y"] = std::round(e.viewport.y * 10000.0) / 10000.0;
        }
        j["events"].push_back(ev);
    }
    return j.dump(1);
}

bool Replay::save(const std::string& path, std::string& error) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    out << toJson() << '\n';
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

void Replay::feed(long frame, Input& input, int screenWidth, int screenHeight)
{
    for (Key k : releaseNext_)
        input.keyEvent(k, false);
    releaseNext_.clear();
    appPause_ = -1;
    while (next_ < events.size() && events[next_].frame < frame)
        ++next_; // a replay started late skips what is past
    while (next_ < events.size() && events[next_].frame == frame) {
        const ReplayEvent& e = events[next_++];
        if (e.isApp) {
            appPause_ = e.appPaused ? 1 : 0;
        } else if (e.isKey) {
            input.keyEvent(e.key, e.keyAction != 2);
            if (e.keyAction == 0)
                releaseNext_.push_back(e.key);
        } else {
            Vec2 pixels{e.viewport.x * static_cast<float>(screenWidth), e.viewport.y * static_cast<float>(screenHeight)};
            input.touchEvent(e.finger, e.phase, pixels);
        }
    }
}

void ReplayRecorder::touch(int finger, TouchPhase phase, Vec2 pixels, int screenWidth, int screenHeight)
{
    ReplayEvent e;
    e.frame = frame_;
    e.finger = finger;
    e.phase = phase;
    e.viewport = {screenWidth > 0 ? pixels.x / static_cast<float>(screenWidth) : 0,
                  screenHeight > 0 ? pixels.y / static_cast<float>(screenHeight) : 0};
    e.viewport = {clamp01(e.viewport.x), clamp01(e.viewport.y)};
    replay_.events.push_back(e);
}

void ReplayRecorder::key(Key k, bool down)
{
    ReplayEvent e;
    e.frame = frame_;
    e.isKey = true;
    e.key = k;
    e.keyAction = down ? 1 : 2;
    replay_.events.push_back(e);
}

} // namespace gloam
