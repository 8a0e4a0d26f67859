#pragma once
// Turns the window's SDL events into the engine's Input: the mouse is finger 0, real touches are
// fingers 1..9, Escape and the Android back key are the back key, and a game controller maps onto
// the same keys as the keyboard (d-pad and left stick: arrows; A: Space; B or X: E; Start: Escape).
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
    void stickAxis(Input& input, int value, ReplayRecorder* recorder);

    void* controller_ = nullptr;
    int stickDirection_ = 0;
    bool mouseDown_ = false;
};

} // namespace gloam
