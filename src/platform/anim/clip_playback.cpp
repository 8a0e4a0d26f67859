#include "platform/anim/animation.h"

#include <cmath>

namespace gloam {
namespace {

// Frame times are sums of float steps (50 × 0.02 falls just short of 1): a moment this close
// counts as reached, so an event at 1 s fires on the 50th frame and not the 51st.
constexpr double kReachedWithin = 1e-5;
// A frame can wrap a short loop many times; beyond this the skipped passes fire nothing.
constexpr int kMaxWrapsPerSample = 32;

bool reached(float eventTime, double t) { return eventTime <= t + kReachedWithin; }

} // namespace

void ClipPlayback::start(const AnimationClip& clip)
{
    clip_ = &clip;
    time_ = 0;
    playing_ = true;
    fresh_ = true;
    ++serial_;
}

void ClipPlayback::stop()
{
    playing_ = false;
    fresh_ = false;
    ++serial_;
}

float ClipPlayback::normalizedTime() const
{
    if (!clip_)
        return 0;
    if (clip_->length <= 0)
        return 1;
    return static_cast<float>(time_ / clip_->length);
}

bool ClipPlayback::current(const AnimationPlayer& host, std::uint32_t serial) const
{
    return serial_ == serial && host.isActiveAndEnabled() && !host.switchPending();
}

bool ClipPlayback::fireWindow(double from, double to, bool fromStart, const AnimationPlayer& host,
                              std::uint32_t serial) const
{
    for (const AnimationEvent& event : clip_->events) {
        if (!reached(event.time, to))
            break; // events are in time order
        if (!fromStart && reached(event.time, from))
            continue;
        // Checked before each call too: an "active" curve may just have switched the player off.
        if (!current(host, serial))
            return false;
        clip_->fire(event);
    }
    return current(host, serial);
}

void ClipPlayback::advance(float dt, const AnimationPlayer& host)
{
    if (!playing_ || !clip_)
        return;
    const AnimationClip& clip = *clip_;
    const std::uint32_t serial = serial_;
    const double length = clip.length;

    if (fresh_) {
        fresh_ = false;
        time_ = 0;
        clip.sample(0);
        if (fireWindow(0, 0, true, host, serial) && clip.wrap == WrapMode::Once && length <= kReachedWithin)
            playing_ = false;
        return;
    }

    if (clip.wrap != WrapMode::Loop) {
        const double from = time_;
        double to = time_ + dt;
        const bool atEnd = to >= length - kReachedWithin;
        if (atEnd)
            to = length;
        time_ = to;
        clip.sample(static_cast<float>(to));
        if (fireWindow(from, to, false, host, serial) && atEnd && clip.wrap == WrapMode::Once)
            playing_ = false;
        return;
    }

    // Each wrap ends one pass (its events up to the length) and begins the next (its events at 0).
    const double from = time_;
    double to = time_ + dt;
    int wraps = 0;
    while (to >= length - kReachedWithin && wraps < kMaxWrapsPerSample) {
        to = std::max(0.0, to - length);
        ++wraps;
    }
    if (to >= length)
        to = std::fmod(to, length);
    time_ = to;
    clip.sample(static_cast<float>(to));
    double passStart = from;
    for (int i = 0; i < wraps; ++i) {
        if (!fireWindow(passStart, length, false, host, serial) || !fireWindow(0, 0, true, host, serial))
            return;
        passStart = 0;
    }
    fireWindow(passStart, to, false, host, serial);
}

} // namespace gloam
