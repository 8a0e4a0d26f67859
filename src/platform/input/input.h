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

enum class Key : std::uint8_t {
    Escape, Left, Right, Up, Down, A, D, W, Space, E, LeftShift, RightShift, F11, F12, Return, Count
};

/// "escape", "left", ... as used in replays; Key::Count for an unknown name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);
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
    /// Escape on desktop, the back key on Android.
    bool backKeyDown() const { return keyDown(Key::Escape); }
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
