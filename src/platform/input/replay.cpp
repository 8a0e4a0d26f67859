/*
 * Reads, checks, writes, plays back and records input replays. parse builds a whole Replay from
 * JSON or reports the first problem it meets, and feed then hands the events to an Input frame by
 * frame, moving a cursor through the ordered list. Going the other way, ReplayRecorder appends
 * events to a Replay, which is stored at once by save or in batches by ReplayWriter. Both writers
 * share eventJson, so their events have the same form that parse accepts. Positions are stored as
 * fractions of the screen and become pixels only in feed, so a replay does not depend on the
 * window size.
 */
#include "platform/input/replay.h"

#include "platform/data/data_fields.h"
#include "platform/data/json_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

// Returns false so that a check can report and leave in one statement: return fail(...).
bool fail(std::string& error, const std::string& path, const std::string& where, const std::string& message)
{
    error = path + ": " + where + message;
    return false;
}

// A whole number compared before it is narrowed, so that 2^32 + 50 is not 50.
bool readWhole(const Json& v, long long low, long long high, long long& out)
{
    // The unsigned case goes first because the library also reports unsigned numbers as integers,
    // and a value above the signed range would change when read as long long. The cast of high
    // relies on callers passing a limit that is not negative.
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > static_cast<unsigned long long>(high))
            return false;
        out = static_cast<long long>(v.get<unsigned long long>());
    } else if (v.is_number_integer()) {
        out = v.get<long long>();
    } else {
        // Numbers written with a fraction are refused, even 50.0.
        return false;
    }
    return out >= low && out <= high;
}

bool readUnit(const Json& e, const char* key, float& out)
{
    // The key is looked up before it is indexed, because indexing a const object by a missing key
    // is undefined in this library.
    if (!e.contains(key) || !e[key].is_number())
        return false;
    // Checked as a double, before narrowing: a value slightly above 1 could round to exactly 1 as
    // a float and pass.
    double v = e[key].get<double>();
    if (!std::isfinite(v) || v < 0.0 || v > 1.0)
        return false;
    out = static_cast<float>(v);
    return true;
}

// Where a replay made by a solve says it came from. Read with the data files' typed fields, so a
// stamp of the wrong shape is refused, located, instead of meeting the runner half read.
bool readStamp(const Json& j, const std::string& path, Replay& r, std::string& error)
{
    DataFields fields(path);
    // The stamp is optional: without made_for the fields of r.madeFor keep their defaults.
    if (const auto made = j.find("made_for"); made != j.end() && fields.object(*made, "", "made_for")) {
        fields.onlyKeys(*made, "made_for", {"scene", "version", "scenes", "build"});
        fields.required(*made, "made_for", "scene", r.madeFor.scene);
        fields.required(*made, "made_for", "version", r.madeFor.version);
        fields.optional(*made, "made_for", "build", r.madeFor.build);
        if (const auto scenes = made->find("scenes"); scenes != made->end() && fields.object(*scenes, "made_for", "scenes"))
            for (const auto& [name, version] : scenes->items()) {
                std::string v;
                if (fields.read(version, "made_for.scenes", name, v))
                    r.madeFor.scenes.emplace_back(name, std::move(v));
            }
    }
    fields.optional(j, "", "made_by", r.madeBy);
    // Asked once after all the reads, so the text can cover problems in made_for and made_by
    // together.
    if (fields.ok())
        return true;
    error = fields.text();
    return false;
}

} // namespace

bool Replay::load(const std::string& path, Replay& out, std::string& error)
{
    std::string text;
    if (!readTextFile(path, text, error)) {
        error = path + ": " + error;
        return false;
    }
    return parse(text, path, out, error);
}

// Works on a local Replay and moves it into out only at the very end, so a failed parse leaves out
// as it was. On success the move also replaces the playback cursor, the pending releases and the
// pause state, and the replay starts from its beginning.
bool Replay::parse(const std::string& text, const std::string& path, Replay& out, std::string& error)
{
    Json j;
    std::string parseError;
    if (!parseJsonText(text, j, parseError))
        return fail(error, path, "", "not JSON: " + parseError);
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        return fail(error, path, "", "expected {\"fps\": N, \"events\": [...]}");
    // Unknown keys are errors, so a misspelt optional key such as "frame" for "frames" is reported
    // instead of being silently dropped.
    for (const auto& [key, value] : j.items())
        if (key != "fps" && key != "events" && key != "frames" && key != "made_for" && key != "made_by")
            return fail(error, path, "", "unknown key \"" + key + "\"");
    Replay r;
    if (!readStamp(j, path, r, error))
        return false;
    if (j.contains("fps")) {
        long long fps = 0;
        if (!readWhole(j["fps"], kMinFps, kMaxFps, fps))
            return fail(error, path, "",
                        "\"fps\" must be a whole number in " + std::to_string(kMinFps) + ".." + std::to_string(kMaxFps) +
                            ", got " + j["fps"].dump());
        r.fps = static_cast<int>(fps);
    }
    // Frames may repeat but not go back: 12, 12, 80 is accepted and 80, 12 is refused. feed needs
    // this order, as its cursor only moves forward.
    long previous = 0;
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
        const Json& e = j["events"][i];
        std::string where = "event " + std::to_string(i) + ": ";
        if (!e.is_object())
            return fail(error, path, where, "expected an object");
        long long frame = 0;
        if (!e.contains("frame") || !readWhole(e["frame"], 0, kMaxFrame, frame))
            return fail(error, path, where,
                        "\"frame\" must be a whole number in 0.." + std::to_string(kMaxFrame) + ", got " +
                            (e.contains("frame") ? e["frame"].dump() : std::string("nothing")));
        ReplayEvent ev;
        ev.frame = static_cast<long>(frame);
        if (ev.frame < previous)
            return fail(error, path, where, "frame " + std::to_string(ev.frame) + " comes before frame " + std::to_string(previous));
        previous = ev.frame;
        // The kind of event is chosen by the first of "app" and "key" that is present, otherwise
        // it is a finger. Each branch then refuses keys of the other kinds, so an event with both
        // "app" and "key" fails instead of losing one of them.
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
            // Key::Count is the lookup's answer for an unknown name and must not get into an
            // event.
            if (!e["key"].is_string() || keyFromName(e["key"].get<std::string>()) == Key::Count)
                return fail(error, path, where, "unknown key " + e["key"].dump());
            ev.isKey = true;
            ev.key = keyFromName(e["key"].get<std::string>());
            // Without a phase keyAction stays 0, a tap that feed releases by itself.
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
            long long finger = 0;
            if (!e.contains("finger") || !readWhole(e["finger"], 0, Input::kMaxTouches - 1, finger))
                return fail(error, path, where,
                            "\"finger\" must be a whole number in 0.." + std::to_string(Input::kMaxTouches - 1) + ", got " +
                                (e.contains("finger") ? e["finger"].dump() : std::string("nothing")));
            ev.finger = static_cast<int>(finger);
            // The check also stores the phase in ev, through the out parameter of phaseFromName.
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
    if (j.contains("frames")) {
        long long frames = 0;
        // The limit is one above kMaxFrame because this is a count and frames start at 0: an event
        // on frame 1000000 needs 1000001 frames.
        if (!readWhole(j["frames"], 1, kMaxFrame + 1, frames))
            return fail(error, path, "",
                        "\"frames\" must be a whole number in 1.." + std::to_string(kMaxFrame + 1) + ", got " + j["frames"].dump());
        // A last event on frame 260 needs at least 261 frames, or the run would end before
        // reaching it. Without events lastFrame() is -1, so every count in range passes.
        if (frames <= r.lastFrame())
            return fail(error, path, "",
                        "\"frames\" is " + std::to_string(frames) + ", but an event falls on frame " + std::to_string(r.lastFrame()));
        r.frames = static_cast<long>(frames);
    }
    out = std::move(r);
    return true;
}

namespace {

// Writes only the fields that belong to the event's kind, since parse refuses the others. The
// ordered JSON type keeps them in the order they are added, with the frame first.
Json eventJson(const ReplayEvent& e)
{
    Json ev;
    ev["frame"] = e.frame;
    if (e.isApp) {
        ev["app"] = e.appPaused ? "pause" : "resume";
    } else if (e.isKey) {
        ev["key"] = std::string(keyName(e.key));
        // A tap is written without a phase, which parse reads back as a tap.
        if (e.keyAction != 0)
            ev["phase"] = e.keyAction == 1 ? "down" : "up";
    } else {
        ev["finger"] = e.finger;
        ev["phase"] = std::string(phaseName(e.phase));
        // Rounded to four decimals in double arithmetic, which keeps the text short: the float
        // nearest 0.3 is written as 0.3 and not with the digits of its rounding error. On a screen
        // 1920 pixels wide one step is about 0.19 pixels.
        ev["x"] = std::round(e.viewport.x * 10000.0) / 10000.0;
        ev["y"] = std::round(e.viewport.y * 10000.0) / 10000.0;
    }
    return ev;
}

} // namespace

// Rounds each frame on its own, half away from zero: with factor 1.5, frame 13 becomes 19.5 and
// then 20. For a positive factor, rounding and capping keep the order of the events, though
// neighbours may fall on the same frame.
void Replay::stretch(double factor)
{
    auto scaled = [&](long frame) {
        return std::min(static_cast<long>(std::lround(static_cast<double>(frame) * factor)), kMaxFrame);
    };
    for (ReplayEvent& e : events)
        e.frame = scaled(e.frame);
    // A length of -1 means not given and must stay that way.
    if (frames > 0)
        frames = scaled(frames);
}

std::string Replay::toJson() const
{
    Json j;
    j["fps"] = fps;
    // Set explicitly so that a replay without events writes an empty list. A default JSON value
    // would be written as null, which parse refuses.
    j["events"] = Json::array();
    for (const ReplayEvent& e : events)
        j["events"].push_back(eventJson(e));
    return j.dump(1);
}

bool Replay::save(const std::string& path, std::string& error) const
{
    // Binary mode keeps the newline a single byte on every platform.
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

ReplayWriter::~ReplayWriter()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Writes a complete replay without events, so the file can be parsed before the first flush. end_
// is the offset just after the head, where the closing brackets start. At 50 fps the head is 24
// bytes and the brackets 4, so the file has 28 bytes and the first batch goes to offset 24.
bool ReplayWriter::open(const std::string& path, int fps, std::string& error)
{
    path_ = path;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    const std::string head = "{\"fps\": " + std::to_string(fps) + ", \"events\": [\n";
    end_ = static_cast<long long>(head.size());
    return writeAt(0, head + kTail, error);
}

// Appends the events from written_ on, so it must be given the same growing replay each time. With
// nothing new it touches no file and only tells whether the file is open.
bool ReplayWriter::flush(const Replay& replay, std::string& error)
{
    if (fd_ < 0 || written_ >= replay.events.size())
        return fd_ >= 0;
    std::string text;
    // The separator goes before every event but the first of the whole file, so a batch joins the
    // previous one and no comma is left before the closing brackets.
    for (; written_ < replay.events.size(); ++written_)
        text += (written_ ? ",\n" : "") + eventJson(replay.events[written_]).dump();
    if (!writeAt(end_, text + kTail, error))
        return false;
    // Counts the events but not the brackets, so the next batch starts on top of the old brackets.
    // New text plus brackets is longer than the brackets alone, so nothing of the old ending
    // remains.
    end_ += static_cast<long long>(text.size());
    return true;
}

// The closing brackets are written after every batch and overwritten by the next, so the file
// is whole JSON between batches.
bool ReplayWriter::writeAt(long long offset, const std::string& text, std::string& error)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // pwrite may write less than asked, so the loop goes on from the first byte not yet
        // written. It takes an explicit offset and leaves the descriptor's own position alone.
        const ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as a failure too, otherwise the loop could spin without
        // progress.
        if (n <= 0) {
            error = path_ + ": write failed: " + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Call it with rising frame numbers, one call per frame, after Input::beginFrame has cleared the
// old edges. The cursor does not go back, and the events of a frame that is left out are skipped
// by the next call.
void Replay::feed(long frame, Input& input, int screenWidth, int screenHeight)
{
    // Ends the taps of the previous call before new events are fed. A tap on frame 80 is thus held
    // for that frame and released on 81, and another tap of the same key on 81 still gives a fresh
    // press.
    for (Key k : releaseNext_)
        input.keyEvent(k, false);
    releaseNext_.clear();
    // Reset on every call, so applicationPause() speaks of this frame alone. With several app
    // events on one frame the last one counts.
    appPause_ = -1;
    while (next_ < events.size() && events[next_].frame < frame)
        ++next_; // a replay started late skips what is past
    while (next_ < events.size() && events[next_].frame == frame) {
        const ReplayEvent& e = events[next_++];
        if (e.isApp) {
            appPause_ = e.appPaused ? 1 : 0;
        } else if (e.isKey) {
            // Both a tap (0) and a down (1) press the key; only 2 releases it.
            input.keyEvent(e.key, e.keyAction != 2);
            if (e.keyAction == 0)
                releaseNext_.push_back(e.key);
        } else {
            Vec2 pixels{e.viewport.x * static_cast<float>(screenWidth), e.viewport.y * static_cast<float>(screenHeight)};
            input.touchEvent(e.finger, e.phase, pixels);
        }
    }
}

// Stamps the event with the frame last given to setFrame, so that must be called before the
// frame's events arrive. Frames have to be set in rising order for the recording to be readable
// again.
void ReplayRecorder::touch(int finger, TouchPhase phase, Vec2 pixels, int screenWidth, int screenHeight)
{
    ReplayEvent e;
    e.frame = frame_;
    e.finger = finger;
    e.phase = phase;
    // A screen size of zero, as a window may have, gives 0 instead of a division by zero.
    e.viewport = {screenWidth > 0 ? pixels.x / static_cast<float>(screenWidth) : 0,
                  screenHeight > 0 ? pixels.y / static_cast<float>(screenHeight) : 0};
    // A drag can leave the window: 1300 pixels on a width of 1280 is about 1.016 and is stored as
    // 1. Without the clamp readUnit would refuse the recorded file.
    e.viewport = {clamp01(e.viewport.x), clamp01(e.viewport.y)};
    replay_.events.push_back(e);
}

// Records separate downs and ups, not taps, so the time a key was held is kept.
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
