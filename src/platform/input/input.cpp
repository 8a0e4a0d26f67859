/*
 * Turns a stream of touch and key events into per-frame state. beginFrame retires what the last
 * frame reported, then touchEvent and keyEvent add the new frame's changes, so it has to run
 * before them: afterwards it would wipe their edges. Live touches fill the first count_ slots of a
 * fixed array. The name tables translate keys and phases to and from text.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace gloam {
namespace {
// A name's position is its Key value, so the order must match the enum.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "escape", "left", "right", "up", "down", "a", "d", "w", "space", "e", "lshift", "rshift", "f11", "f12", "return"};
// Same order as TouchPhase; phaseName indexes it and phaseFromName casts the index back.
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "cancelled"};
} // namespace

Key keyFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name)
            return static_cast<Key>(i);
    return Key::Count;
}

std::string_view keyName(Key key)
{
    auto i = static_cast<std::size_t>(key);
    // Key::Count has no name and gives "unknown", which keyFromName maps back to Key::Count.
    return i < kKeyNames.size() ? kKeyNames[i] : "unknown";
}

std::string_view phaseName(TouchPhase phase) { return kPhaseNames[static_cast<std::size_t>(phase)]; }

bool phaseFromName(std::string_view name, TouchPhase& out)
{
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
        if (kPhaseNames[i] == name) {
            out = static_cast<TouchPhase>(i);
            return true;
        }
    // Both spellings are read, but phaseName writes only "cancelled".
    if (name == "canceled") {
        out = TouchPhase::Canceled;
        return true;
    }
    return false;
}

void Input::beginFrame()
{
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Touch t = touches_[static_cast<std::size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue;
        // A tap that begins and ends in frame 10 shows as began in 10 and ended in 11, and its
        // slot is freed at the start of 12.
        t.phase = t.liftPending ? t.liftPhase : TouchPhase::Stationary;
        t.liftPending = false;
        t.deltaPosition = {};
        // Compacts in place; kept never passes i, so no unread touch is overwritten.
        touches_[static_cast<std::size_t>(kept++)] = t;
    }
    count_ = kept;
    down_.fill(false);
    up_.fill(false);
}

Touch* Input::findTouch(int fingerId)
{
    for (int i = 0; i < count_; ++i)
        if (touches_[static_cast<std::size_t>(i)].fingerId == fingerId)
            return &touches_[static_cast<std::size_t>(i)];
    return nullptr;
}

bool Input::fingerDown(int fingerId) const
{
    for (int i = 0; i < count_; ++i) {
        const Touch& t = touches_[static_cast<std::size_t>(i)];
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            return true;
    }
    return false;
}

void Input::touchEvent(int fingerId, TouchPhase phase, Vec2 position)
{
    Touch* t = findTouch(fingerId);
    if (phase == TouchPhase::Began) {
        if (!t) {
            // With ten fingers down another is ignored, and so are its later moves and lift, since
            // findTouch has no slot for it.
            if (count_ >= kMaxTouches)
                return;
            t = &touches_[static_cast<std::size_t>(count_++)];
        }
        *t = Touch{fingerId, position, {}, TouchPhase::Began};
        return;
    }
    if (!t)
        return; // a move or lift of a finger that never went down
    t->deltaPosition = position - t->position;
    t->position = position;
    // A finger that began this frame stays "began" when it also moves in the same frame.
    if (phase == TouchPhase::Moved && t->phase == TouchPhase::Began)
        return;
    // A stationary report must not hide a began, move or lift already seen this frame.
    if (phase == TouchPhase::Stationary && t->phase != TouchPhase::Stationary)
        return;
    if ((phase == TouchPhase::Ended || phase == TouchPhase::Canceled) && t->phase == TouchPhase::Began) {
        t->liftPending = true;
        t->liftPhase = phase;
        return;
    }
    t->phase = phase;
}

void Input::keyEvent(Key k, bool down)
{
    if (k == Key::Count)
        return;
    std::size_t i = index(k);
    // Only a change of held_ makes an edge, so key repeat does not count as a new press.
    if (down && !held_[i])
        down_[i] = true;
    if (!down && held_[i])
        up_[i] = true;
    held_[i] = down;
}

void Input::releaseAll()
{
    // The touches stay visible as cancelled until the next beginFrame drops them.
    for (int i = 0; i < count_; ++i)
        touches_[static_cast<std::size_t>(i)].phase = TouchPhase::Canceled;
    // keyEvent gives an up edge only to keys that were held.
    for (std::size_t i = 0; i < kKeys; ++i)
        keyEvent(static_cast<Key>(i), false);
}

} // namespace gloam
