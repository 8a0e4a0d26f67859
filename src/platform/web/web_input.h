#pragma once
// The page's events for the engine's Input: the mouse on the canvas is finger 0, touches are
// fingers 1..9 with their phases, keys map as on the desktop (Escape is the back key, as is the
// browser's back gesture), and the page going hidden or visible is the application pause.
// Events arrive between frames and are kept until pump(), after Input::beginFrame.
#include "platform/input/input.h"

#include <array>
#include <string>
#include <vector>

namespace gloam {

struct WebPumpResult {
    bool pauseChanged = false;
    bool paused = false;
};

class WebInputPump {
public:
    /// Listens on the canvas found by the CSS selector, and on the window for keys.
    explicit WebInputPump(std::string canvasSelector);
    ~WebInputPump();
    WebInputPump(const WebInputPump&) = delete;
    WebInputPump& operator=(const WebInputPump&) = delete;

    /// Feeds what arrived since the last call; sizes are the frame's in pixels.
    WebPumpResult pump(Input& input, int widthPixels, int heightPixels);
    /// The browser's back gesture, from the page.
    void back();

    struct Event {
        enum class Kind { Touch, Key, Pause, Blur } kind = Kind::Touch;
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        /// CSS pixels from the canvas's top left.
        double x = 0, y = 0;
        Key key = Key::Count;
        bool down = false;
    };
    void push(const Event& e) { events_.push_back(e); }
    /// Finger 1..9 for a touch identifier, taking a free one when it begins; 0 when none is left.
    int fingerFor(long identifier, bool begins);
    void releaseFinger(long identifier);
    bool mouseDown = false;

private:
    std::string canvas_;
    std::vector<Event> events_;
    std::array<long, Input::kMaxTouches> identifiers_{};
    std::array<bool, Input::kMaxTouches> used_{};
};

} // namespace gloam
