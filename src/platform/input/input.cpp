/*
 * Turns raw touch and key events into state that can be polled once per frame. beginFrame opens a
 * frame by dropping lifted touches and clearing the key edges, then touchEvent and keyEvent fill
 * the frame in. Live fingers sit packed in the first count_ slots of touches_, so a slot index or
 * a pointer from findTouch holds only until beginFrame compacts the array. Keys and phases get
 * their text from two tables indexed by enum value, which also serve the reverse lookup.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace gloam {
namespace {
struct KeyText {
    std::string_view name;
    std::string_view label;
};
// Row i belongs to the Key with value i, so a new key needs its row at the same place as in the
// enum. The array length is fixed by Key::Count: a row too many does not compile, but two swapped
// rows would compile and silently rename keys in replays.
constexpr std::array<KeyText, static_cast<std::size_t>(Key::Count)> kKeyTexts = {{
    {"escape", "ESCAPE"}, {"left", "LEFT"}, {"right", "RIGHT"}, {"up", "UP"}, {"down", "DOWN"}, {"a", "A"},
    {"d", "D"}, {"w", "W"}, {"space", "SPACE"}, {"e", "E"}, {"lshift", "L-SHIFT"}, {"rshift", "R-SHIFT"},
    {"f11", "F11"}, {"f12", "F12"}, {"return", "RETURN"},
    {"b", "B"}, {"c", "C"}, {"f", "F"}, {"g", "G"}, {"h", "H"}, {"i", "I"}, {"j", "J"}, {"k", "K"}, {"l", "L"},
    {"m", "M"}, {"n", "N"}, {"o", "O"}, {"p", "P"}, {"q", "Q"}, {"r", "R"}, {"s", "S"}, {"t", "T"}, {"u", "U"},
    {"v", "V"}, {"x", "X"}, {"y", "Y"}, {"z", "Z"},
    {"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"}, {"7", "7"}, {"8", "8"},
    {"9", "9"},
    {"tab", "TAB"}, {"backspace", "BACKSPACE"}, {"lctrl", "L-CTRL"}, {"rctrl", "R-CTRL"}, {"lalt", "L-ALT"},
    {"ralt", "R-ALT"},
    {"comma", ","}, {"period", "."}, {"slash", "/"}, {"semicolon", ";"}, {"apostrophe", "'"}, {"lbracket", "["},
    {"rbracket", "]"}, {"minus", "-"}, {"equals", "="}, {"backslash", "\\"}, {"grave", "`"},
    {"insert", "INSERT"}, {"delete", "DELETE"}, {"home", "HOME"}, {"end", "END"}, {"pageup", "PAGE UP"},
    {"pagedown", "PAGE DOWN"},
    {"kp0", "PAD 0"}, {"kp1", "PAD 1"}, {"kp2", "PAD 2"}, {"kp3", "PAD 3"}, {"kp4", "PAD 4"}, {"kp5", "PAD 5"},
    {"kp6", "PAD 6"}, {"kp7", "PAD 7"}, {"kp8", "PAD 8"}, {"kp9", "PAD 9"}, {"kpenter", "PAD ENTER"},
    {"pad-a", "A BUTTON"}, {"pad-b", "B BUTTON"}, {"pad-x", "X BUTTON"}, {"pad-y", "Y BUTTON"}, {"pad-back", "BACK"},
    {"pad-start", "START"}, {"pad-lb", "LB"}, {"pad-rb", "RB"}, {"pad-lt", "LT"}, {"pad-rt", "RT"},
    {"pad-up", "D-PAD UP"}, {"pad-down", "D-PAD DOWN"}, {"pad-left", "D-PAD LEFT"}, {"pad-right", "D-PAD RIGHT"},
    {"pad-lstick", "L-STICK"}, {"pad-rstick", "R-STICK"},
    {"stick-left", "STICK LEFT"}, {"stick-right", "STICK RIGHT"}, {"stick-up", "STICK UP"},
    {"stick-down", "STICK DOWN"},
}};
// In the order of TouchPhase, because phaseName and phaseFromName convert by position.
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "cancelled"};
} // namespace

Key keyFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kKeyTexts.size(); ++i)
        if (kKeyTexts[i].name == name)
            return static_cast<Key>(i);
    return Key::Count;
}

std::string_view keyName(Key key)
{
    auto i = static_cast<std::size_t>(key);
    return i < kKeyTexts.size() ? kKeyTexts[i].name : "unknown";
}

std::string_view keyLabel(Key key)
{
    auto i = static_cast<std::size_t>(key);
    return i < kKeyTexts.size() ? kKeyTexts[i].label : "";
}

// Scans in enum order, not in order of pressing: if Left and Space both went down this frame, Left
// is returned. A press taken away by consumeKeyDown is not found.
Key Input::firstKeyDown(bool pad) const
{
    for (std::size_t i = 0; i < kKeyTexts.size(); ++i)
        if (down_[i] && isPadKey(static_cast<Key>(i)) == pad)
            return static_cast<Key>(i);
    return Key::Count;
}

std::string_view phaseName(TouchPhase phase) { return kPhaseNames[static_cast<std::size_t>(phase)]; }

bool phaseFromName(std::string_view name, TouchPhase& out)
{
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
        if (kPhaseNames[i] == name) {
            out = static_cast<TouchPhase>(i);
            return true;
        }
    // The one-l spelling is accepted on reading, while phaseName gives the two-l form.
    if (name == "canceled") {
        out = TouchPhase::Canceled;
        return true;
    }
    return false;
}

void Input::beginFrame()
{
    // Compacts in place: kept is at most i, so a write lands on a slot that has already been read.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Touch t = touches_[static_cast<std::size_t>(i)];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            continue;
        // A finger that went down and up within one frame shows its lift now and is dropped by the
        // following beginFrame. Readers thus see began and ended in separate frames.
        t.phase = t.liftPending ? t.liftPhase : TouchPhase::Stationary;
        t.liftPending = false;
        t.deltaPosition = {};
        touches_[static_cast<std::size_t>(kept++)] = t;
    }
    count_ = kept;
    // Only the edges are cleared. held_ carries over, so a key kept down still answers key() but
    // not keyDown().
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

// A finger whose lift is still pending counts as down, since its phase is began until the next
// beginFrame.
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
            // With all slots taken the new finger is ignored, and its later moves and lifts find
            // no touch and are ignored too.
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
    // A stationary event must not hide a began, moved or lifted phase already set in this frame.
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
    // Edges come from comparing with held_, so a repeated down gives no second press. A down and
    // an up in the same frame set both edges and leave the key not held.
    if (down && !held_[i])
        down_[i] = true;
    if (!down && held_[i])
        up_[i] = true;
    held_[i] = down;
}

void Input::releaseAll()
{
    // Set directly, without liftPending, so even a finger that began in this frame is cancelled at
    // once and goes away at the next beginFrame.
    for (int i = 0; i < count_; ++i)
        touches_[static_cast<std::size_t>(i)].phase = TouchPhase::Canceled;
    // Keys that are not held get no up edge, as keyEvent compares with held_ first.
    for (std::size_t i = 0; i < kKeys; ++i)
        keyEvent(static_cast<Key>(i), false);
}

} // namespace gloam
