#pragma once
// Turns the window's SDL events into the engine's Input: the mouse is finger 0, real touches are
// fingers 1..9, Escape and the Android back key are the back key, and a game controller's
// buttons, its left stick's four directions and its triggers arrive as keys of their own, which
// the player's bindings give their meaning.
#include "platform/input/input.h"

namespace gloam {

class ReplayRecorder;

struct PumpResult {
    bool quit = false;
    bool screenshot = false;       // F12
    bool toggleFullscreen = false; // F11
    bool pauseChanged = false;     // the application went to the background or came back
    bool paused = false;
};

class SdlInputPump {
public:
    SdlInputPump();
    ~SdlInputPump();
    SdlInputPump(const SdlInputPump&) = delete;
    SdlInputPump& operator=(const SdlInputPump&) = delete;

    /// Polls every pending event; sizes are the drawable's in pixels.
    PumpResult pump(Input& input, int widthPixels, int heightPixels, ReplayRecorder* recorder);

private:
    void key(Input& input, Key k, bool down, ReplayRecorder* recorder);
    void axis(Input& input, int which, int value, ReplayRecorder* recorder);

    void* controller_ = nullptr;
    /// -1, 0 or 1: where each axis was last past its mark.
    int stickX_ = 0;
    int stickY_ = 0;
    int triggerLeft_ = 0;
    int triggerRight_ = 0;
    bool mouseDown_ = false;
};

} // namespace gloam
