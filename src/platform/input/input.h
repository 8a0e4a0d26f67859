#pragma once
// Per-frame input: touches with phases (the mouse is finger 0 on desktop), the back key and the
// desktop keys, with "went down this frame" edges. The runner feeds events before each frame.
#include "platform/core/math.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace gloam {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin at the bottom left.
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    /// Lifted (ended or cancelled) in the frame it went down: reported as began now and with
    /// this phase next frame.
    bool liftPending = false;
    TouchPhase liftPhase = TouchPhase::Ended;
};

/// The keyboard's keys a player may use, then a game controller's buttons and stick directions
/// (from PadA on), which arrive as keys of their own. Replays name them; new ones go at the end
/// of their group so that the names stay.
enum class Key : std::uint8_t {
    Escape, Left, Right, Up, Down, A, D, W, Space, E, LeftShift, RightShift, F11, F12, Return,
    B, C, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Tab, Backspace, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Comma, Period, Slash, Semicolon, Apostrophe, LeftBracket, RightBracket, Minus, Equals, Backslash, Grave,
    Insert, Delete, Home, End, PageUp, PageDown,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpEnter,
    PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftShoulder, PadRightShoulder, PadLeftTrigger,
    PadRightTrigger, PadUp, PadDown, PadLeft, PadRight, PadLeftStick, PadRightStick,
    StickLeft, StickRight, StickUp, StickDown,
    Count
};

/// "escape", "left", "pad-a", ... as used in replays; Key::Count for an unknown name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);
/// How the key is written on a screen that lists keys: "LEFT", "SPACE", "D-PAD UP".
std::string_view keyLabel(Key key);
/// A game controller's button or stick direction, not a keyboard key.
constexpr bool isPadKey(Key key) { return key >= Key::PadA && key < Key::Count; }
std::string_view phaseName(TouchPhase phase);
bool phaseFromName(std::string_view name, TouchPhase& out);

class Input {
public:
    static constexpr int kMaxTouches = 10;

    std::span<const Touch> touches() const { return {touches_.data(), static_cast<std::size_t>(count_)}; }
    int touchCount() const { return count_; }
    const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }

    bool key(Key k) const { return held_[index(k)]; }
    bool keyDown(Key k) const { return down_[index(k)]; }
    bool keyUp(Key k) const { return up_[index(k)]; }
    /// Escape on desktop, the back key on Android, a game controller's Back button.
    bool backKeyDown() const { return keyDown(Key::Escape) || keyDown(Key::PadBack); }
    /// Takes this frame's back key press away from everything that reads input after the caller.
    void consumeBackKeyDown()
    {
        consumeKeyDown(Key::Escape);
        consumeKeyDown(Key::PadBack);
    }
    /// A menu's steering, the same whatever the player's bindings: -1 when a left arrow, A, the
    /// controller's d-pad or stick went left this frame, 1 right, 0 neither or both.
    int menuStepDown() const
    {
        const bool left = keyDown(Key::Left) || keyDown(Key::A) || keyDown(Key::PadLeft) || keyDown(Key::StickLeft);
        const bool right = keyDown(Key::Right) || keyDown(Key::D) || keyDown(Key::PadRight) || keyDown(Key::StickRight);
        return static_cast<int>(right) - static_cast<int>(left);
    }
    /// A menu's press: Return, or the controller's A or Start.
    bool menuConfirmDown() const { return keyDown(Key::Return) || keyDown(Key::PadA) || keyDown(Key::PadStart); }
    void consumeMenuConfirmDown()
    {
        consumeKeyDown(Key::Return);
        consumeKeyDown(Key::PadA);
        consumeKeyDown(Key::PadStart);
    }
    /// The first key that went down this frame, of the controller's or the keyboard's; Key::Count
    /// for none.
    Key firstKeyDown(bool pad) const;
    /// Takes this frame's press of the key away from everything that reads input after the
    /// caller (a card over the game answers the back key itself).
    void consumeKeyDown(Key k) { down_[index(k)] = false; }

    // Feeding, by the runner.
    /// Ends the previous frame: lifted fingers go away, the others become stationary; key edges clear.
    void beginFrame();
    /// A finger event; x and y in screen pixels with the origin at the bottom left.
    void touchEvent(int fingerId, TouchPhase phase, Vec2 position);
    void keyEvent(Key k, bool down);
    /// Lifts every finger and key (window focus lost).
    void releaseAll();
    bool fingerDown(int fingerId) const;

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    Touch* findTouch(int fingerId);

    std::array<Touch, kMaxTouches> touches_{};
    int count_ = 0;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
};

} // namespace gloam
