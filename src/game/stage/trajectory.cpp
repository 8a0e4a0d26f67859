/*
 * Reads, writes, thins and samples the recorded path of a stage solution. parse checks the JSON
 * entry by entry and enforces the growing sample times that Trajectory::at needs for its search
 * and its division; load feeds it from a file, and toJson writes the same format back. thinSamples
 * shortens a raw recording with the same linear interpolation that at uses, so a dropped frame can
 * be rebuilt within the tolerance. stretchFrom picks a span of time out of the moments.
 */
#include "game/stage/trajectory.h"

#include "platform/data/json_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace gloam {
namespace {

using Json = nlohmann::ordered_json;

// Must follow the order of TrajectoryMoment::Kind, since enum value and index are cast into each
// other.
constexpr std::array<std::string_view, 4> kKindNames = {"post", "key", "switch", "door"};
/// Places lie in the world's range, as every object's does.
constexpr double kMaxCoordinate = 100000;

/// v rounded to `per` parts of one, as the nearest double prints it: 0.572, not 0.5720000000000001.
double roundTo(double v, double per) { return std::round(v * per) / per + 0.0; }

bool kindFromName(std::string_view name, TrajectoryMoment::Kind& out)
{
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) {
            out = static_cast<TrajectoryMoment::Kind>(i);
            return true;
        }
    return false;
}

float lerp(float a, float b, double f) { return static_cast<float>(a + (b - a) * f); }

/// How far sample m lies from the straight walk between a and b, by time.
float offLine(const TrajectorySample& a, const TrajectorySample& b, const TrajectorySample& m)
{
    // b must be later than a, or this divides by zero. A sample halfway in time gives 0.5, so a
    // player who paused on the way counts as off the line even if the path is straight.
    const double f = (m.t - a.t) / (b.t - a.t);
    return std::hypot(m.x - lerp(a.x, b.x, f), m.y - lerp(a.y, b.y, f));
}

// The shape is tested first, so the reads after it find five numbers. s is assigned only after
// every check has passed.
bool readSample(const Json& e, TrajectorySample& s, std::string& why)
{
    if (!e.is_array() || e.size() != 5 || !std::all_of(e.begin(), e.end(), [](const Json& v) { return v.is_number(); })) {
        why = "a sample is [t, x, y, facing, state]";
        return false;
    }
    const double t = e[0].get<double>(), x = e[1].get<double>(), y = e[2].get<double>();
    if (!std::isfinite(t) || t < 0 || t > 1e6) {
        why = "t must be seconds from 0";
        return false;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) {
        why = "x and y must lie in -100000..100000";
        return false;
    }
    // The integer test refuses 1.0 as well as 0.5: facing has to be written as a whole number.
    if (!e[3].is_number_integer() || (e[3].get<long>() != 1 && e[3].get<long>() != -1)) {
        why = "facing must be 1 (right) or -1 (left)";
        return false;
    }
    if (!e[4].is_number_integer() || e[4].get<long>() < 0 || e[4].get<long>() >= Trajectory::kStateCount) {
        why = "state must be a behaviour state, 0 to 11";
        return false;
    }
    s = {t, static_cast<float>(x), static_cast<float>(y), e[3].get<long>() == 1, static_cast<int>(e[4].get<long>())};
    return true;
}

bool readMoment(const Json& e, TrajectoryMoment& m, std::string& why)
{
    if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || !e.contains("kind") || !e["kind"].is_string() ||
        !e.contains("name") || !e["name"].is_string()) {
        why = "a moment is {\"t\": SECONDS, \"kind\": KIND, \"name\": OBJECT}";
        return false;
    }
    m.t = e["t"].get<double>();
    if (!std::isfinite(m.t) || m.t < 0) {
        why = "t must be seconds from 0";
        return false;
    }
    if (!kindFromName(e["kind"].get<std::string>(), m.kind)) {
        why = "kind must be post, key, switch or door, not \"" + e["kind"].get<std::string>() + "\"";
        return false;
    }
    m.name = e["name"].get<std::string>();
    // Other kinds end up with -1 even if their entry carries a number.
    m.number = -1;
    if (m.kind == TrajectoryMoment::Kind::Post) {
        if (!e.contains("number") || !e["number"].is_number_integer() || e["number"].get<long>() < 0 ||
            e["number"].get<long>() > 100000) {
            why = "a post's moment carries its \"number\", from 0";
            return false;
        }
        m.number = static_cast<int>(e["number"].get<long>());
    }
    return true;
}

} // namespace

std::string_view momentKindName(TrajectoryMoment::Kind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

TrajectorySample Trajectory::at(double t) const
{
    if (t <= samples.front().t)
        return samples.front();
    if (t >= samples.back().t)
        return samples.back();
    // Finds the first sample later than t. The two returns above leave t strictly between the
    // ends, so there is a sample on both sides. A t exactly on a sample makes that sample a, with
    // f = 0.
    auto after = std::upper_bound(samples.begin(), samples.end(), t,
                                  [](double value, const TrajectorySample& s) { return value < s.t; });
    const TrajectorySample& a = *(after - 1);
    const TrajectorySample& b = *after;
    // Copying a carries over its facing and state, which hold until the next sample instead of
    // being blended.
    TrajectorySample s = a;
    const double f = (t - a.t) / (b.t - a.t);
    s.t = t;
    s.x = lerp(a.x, b.x, f);
    s.y = lerp(a.y, b.y, f);
    return s;
}

// With post 1 passed at 5.28, later moments at 6, 9, 10.5 and 14 and a count of 2, the stretch is
// 5.28 to 14: 6 lies within 2 seconds of the start, and 10.5 within 2 seconds of 9.
std::optional<Trajectory::Stretch> Trajectory::stretchFrom(int post, int count) const
{
    if (samples.empty())
        return std::nullopt;
    // Both ends begin as the whole recording, so an unknown post or too few moments needs no
    // branch of its own.
    Stretch s{samples.front().t, samples.back().t};
    if (post > 0)
        for (const TrajectoryMoment& m : moments)
            if (m.kind == TrajectoryMoment::Kind::Post && m.number == post) {
                s.from = m.t;
                break;
            }
    double end = s.from;
    int found = 0;
    for (const TrajectoryMoment& m : moments) {
        // This also skips the moments before the stretch. As end moves with each counted moment,
        // the gap is measured from the last one counted.
        if (m.t < end + kMinStretch)
            continue;
        end = m.t;
        // A count of 0 or less is treated as 1.
        if (++found >= std::max(count, 1))
            break;
    }
    if (found >= std::max(count, 1))
        s.to = end;
    return s;
}

std::string Trajectory::toJson() const
{
    Json head;
    head["made_for"] = {{"scene", scene}, {"version", version}};
    head["made_by"] = madeBy;
    std::string text = head.dump();
    // Takes off the closing brace of the head so that the two lists can be added by hand, one
    // entry a line; the brace is put back at the end.
    text.pop_back();
    text += ",\n \"moments\": [";
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const TrajectoryMoment& m = moments[i];
        Json j = {{"t", roundTo(m.t, 1e4)}, {"kind", momentKindName(m.kind)}, {"name", m.name}};
        if (m.kind == TrajectoryMoment::Kind::Post)
            j["number"] = m.number;
        text += (i ? ",\n  " : "\n  ") + j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    text += moments.empty() ? "],\n" : "\n ],\n";
    text += " \"samples\": [";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TrajectorySample& s = samples[i];
        // Time keeps four decimals, finer than the recorder's least step of 0.0005 s, so recorded
        // times still differ after rounding, as parse demands.
        Json j = Json::array({roundTo(s.t, 1e4), roundTo(s.x, 1e3), roundTo(s.y, 1e3), s.right ? 1 : -1, s.state});
        text += (i ? ",\n  " : "\n  ") + j.dump();
    }
    text += samples.empty() ? "]}\n" : "\n ]}\n";
    return text;
}

// Everything is gathered in a local Trajectory and moved to out at the end, so out is untouched on
// failure.
bool Trajectory::parse(std::string_view text, const std::string& file, Trajectory& out, std::string& error)
{
    Json j;
    std::string why;
    if (!parseJsonText(text, j, why)) {
        error = file + ": " + why;
        return false;
    }
    // value gives a null when the key is missing, so an absent and a mistyped entry fail the same
    // test.
    if (!j.is_object() || !j.contains("made_for") || !j["made_for"].is_object() ||
        !j["made_for"].value("scene", Json()).is_string() || !j["made_for"].value("version", Json()).is_string()) {
        error = file + ": a trajectory starts {\"made_for\": {\"scene\": NAME, \"version\": STAMP}, ...}";
        return false;
    }
    if (!j.contains("samples") || !j["samples"].is_array() || j["samples"].empty()) {
        error = file + ": \"samples\" must be a list of at least one [t, x, y, facing, state]";
        return false;
    }
    if (j.contains("moments") && !j["moments"].is_array()) {
        error = file + ": \"moments\" must be a list";
        return false;
    }
    Trajectory t;
    t.scene = j["made_for"]["scene"].get<std::string>();
    t.version = j["made_for"]["version"].get<std::string>();
    if (j.contains("made_by") && j["made_by"].is_string())
        t.madeBy = j["made_by"].get<std::string>();
    const Json& samples = j["samples"];
    t.samples.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        TrajectorySample s;
        bool ok = readSample(samples[i], s, why);
        // Equal times are refused too, since at divides by the difference between neighbours.
        if (ok && !t.samples.empty() && !(s.t > t.samples.back().t)) {
            why = "t must grow from sample to sample";
            ok = false;
        }
        if (!ok) {
            error = file + ": samples[" + std::to_string(i) + "]: " + why;
            return false;
        }
        t.samples.push_back(s);
    }
    if (j.contains("moments")) {
        const Json& moments = j["moments"];
        for (std::size_t i = 0; i < moments.size(); ++i) {
            TrajectoryMoment m;
            bool ok = readMoment(moments[i], m, why);
            // Unlike samples, moments may share a time: a key and a switch can fall in the same
            // frame.
            if (ok && !t.moments.empty() && m.t < t.moments.back().t) {
                why = "moments must come in time order";
                ok = false;
            }
            if (!ok) {
                error = file + ": moments[" + std::to_string(i) + "]: " + why;
                return false;
            }
            t.moments.push_back(std::move(m));
        }
    }
    out = std::move(t);
    return true;
}

bool Trajectory::load(const std::string& path, Trajectory& out, std::string& error)
{
    std::string text;
    if (!readTextFile(path, text, error)) {
        // error already holds the reader's reason here; the path is put in front of it.
        error = path + ": " + error;
        return false;
    }
    return parse(text, path, out, error);
}

// Sample times must strictly grow. For x = 0, 1, 2, 2 at t = 0, 1, 2, 3 and a small tolerance, the
// samples at 0, 2 and 3 stay: a line from 0 to 3 would put x at 0.67 for t = 1.
std::vector<TrajectorySample> thinSamples(const std::vector<TrajectorySample>& all, float tolerance)
{
    std::vector<TrajectorySample> kept;
    if (all.empty())
        return kept;
    kept.push_back(all.front());
    // Index of the last sample kept; the straight line under test starts there.
    std::size_t anchor = 0;
    for (std::size_t j = 1; j < all.size(); ++j) {
        const TrajectorySample& s = all[j];
        const TrajectorySample& prev = all[j - 1];
        if (s.right != prev.right || s.state != prev.state) {
            // A change is kept as it happens, and what led to it as a walk of its own.
            if (anchor != j - 1)
                kept.push_back(prev);
            kept.push_back(s);
            anchor = j;
            continue;
        }
        bool fits = true;
        // Tests every sample skipped since the anchor, not just the latest, because moving the far
        // end shifts the whole line.
        for (std::size_t m = anchor + 1; m < j && fits; ++m)
            fits = offLine(all[anchor], s, all[m]) <= tolerance;
        if (!fits) {
            // The line to prev passed in the round before, so prev is the farthest end that works.
            // It can't be the anchor itself, as then nothing would lie between to fail.
            kept.push_back(prev);
            anchor = j - 1;
        }
    }
    // Skipped when the last sample is already kept, so that it isn't stored twice; this covers a
    // recording of one sample.
    if (anchor != all.size() - 1)
        kept.push_back(all.back());
    return kept;
}

} // namespace gloam
