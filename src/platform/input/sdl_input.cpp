/*
 * Drains the SDL event queue into an Input and, when a recorder is given, into a replay at the
 * same time. pump translates each event: keys, controller buttons and axes end in key(), while
 * mouse and fingers go through one local touch function, so the live input and the recording get
 * the same calls. Requests that are not input, such as quitting, a screenshot, fullscreen or a
 * pause, return to the caller in PumpResult. The mouse button, the axis directions and the open
 * controller are remembered between calls, because SDL reports changes and not states.
 */
#include "platform/input/sdl_input.h"

#include "platform/input/replay.h"

#include <SDL.h>

namespace gloam {
namespace {

// Maps scancodes, which name positions on the keyboard and not the letters printed there, so
// bindings stay in place on other layouts. Keys without an entry give Key::Count, which key()
// drops.
Key keyOf(SDL_Scancode s)
{
    // Letters and digits run in order in both tables, apart from the first few letters the game
    // had from the start.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        // A table is needed because Key is not alphabetical: A, D, W and E stand apart from the
        // other letters.
        static constexpr Key kLetters[] = {Key::A, Key::B, Key::C, Key::D, Key::E, Key::F, Key::G, Key::H, Key::I,
                                           Key::J, Key::K, Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R,
                                           Key::S, Key::T, Key::U, Key::V, Key::W, Key::X, Key::Y, Key::Z};
        return kLetters[s - SDL_SCANCODE_A];
    }
    // SDL places 0 after 9 while Key places Num0 before Num1, so only 1 to 9 can be shifted by
    // arithmetic: scancode 5 is 4 past scancode 1 and gives Num1 + 4, which is Num5. Zero is
    // handled in the switch, and the keypad below works the same way.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Kp1) + (s - SDL_SCANCODE_KP_1));
    switch (s) {
    case SDL_SCANCODE_ESCAPE:
    // Android's back key acts as Escape, so code that reads Escape handles both.
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_F12: return Key::F12;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_GRAVE: return Key::Grave;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_KP_0: return Key::Kp0;
    case SDL_SCANCODE_KP_ENTER: return Key::KpEnter;
    default: return Key::Count;
    }
}

// The triggers are missing here because SDL reports them as axes; axis() turns them into keys.
// Buttons without an entry give Key::Count and are dropped by key().
Key buttonKey(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::PadRightStick;
    default: return Key::Count;
    }
}

/// How far a stick or trigger must move to count as pressed.
constexpr int kAxisThreshold = 14000;

} // namespace

SdlInputPump::SdlInputPump()
{
    // Started only when nobody has done so before. SDL then also announces controllers that are
    // already plugged in with an added event, so pump can open them without a separate search.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInputPump::~SdlInputPump()
{
    if (controller_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

// Passes on real changes only: a down for a held key or an up for a released one reaches neither
// the input nor the recording. The test for Key::Count must come first, because input.key() would
// index past the end of its array with it.
void SdlInputPump::key(Input& input, Key k, bool down, ReplayRecorder* recorder)
{
    if (k == Key::Count || input.key(k) == down)
        return;
    input.keyEvent(k, down);
    if (recorder)
        recorder->key(k, down);
}

// Turns an analogue axis into key presses by remembering on which side of the threshold it last
// was: -1, 0 or 1. Calls that stay on the same side do nothing, so a stream of small movements
// gives one press and one release.
void SdlInputPump::axis(Input& input, int which, int value, ReplayRecorder* recorder)
{
    struct Pair {
        Key below, above;
    };
    // The left stick's two axes, each a pair of directions; a trigger presses past the same mark.
    Pair keys{Key::Count, Key::Count};
    int* at = nullptr;
    switch (which) {
    case SDL_CONTROLLER_AXIS_LEFTX: keys = {Key::StickLeft, Key::StickRight}; at = &stickX_; break;
    // SDL's vertical axis grows downwards, so negative values mean up.
    case SDL_CONTROLLER_AXIS_LEFTY: keys = {Key::StickUp, Key::StickDown}; at = &stickY_; break;
    // A trigger runs from 0 upwards, so it has no key for the negative side.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: keys = {Key::Count, Key::PadLeftTrigger}; at = &triggerLeft_; break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: keys = {Key::Count, Key::PadRightTrigger}; at = &triggerRight_; break;
    default: return;
    }
    // The comparisons are strict: a value of exactly 14000 still counts as centred.
    const int direction = value < -kAxisThreshold ? -1 : value > kAxisThreshold ? 1 : 0;
    if (direction == *at)
        return;
    // The old direction is released before the new one is pressed. A stick flung from -20000 to
    // 20000 between two events releases StickLeft and then presses StickRight, so the two are not
    // held together.
    if (*at != 0)
        key(input, *at < 0 ? keys.below : keys.above, false, recorder);
    *at = direction;
    if (direction != 0)
        key(input, direction < 0 ? keys.below : keys.above, true, recorder);
}

// Handles every waiting event and returns what the caller has to act on. w and h are the drawable
// size in pixels; touch positions are scaled to it, and the recorder divides by it again. Run it
// after Input::beginFrame, which would otherwise clear the new key edges before anyone reads them.
PumpResult SdlInputPump::pump(Input& input, int w, int h, ReplayRecorder* recorder)
{
    PumpResult result;
    auto touch = [&](int finger, TouchPhase phase, Vec2 pixels) {
        input.touchEvent(finger, phase, pixels);
        if (recorder)
            recorder->touch(finger, phase, pixels, w, h);
    };
    SDL_Event e;
    // Runs until the queue is empty, so events do not lag behind by a frame when many arrive
    // together.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: result.quit = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // The system's auto-repeat is not a new press.
            if (e.key.repeat)
                break;
            Key k = keyOf(e.key.keysym.scancode);
            bool down = e.type == SDL_KEYDOWN;
            // The key still goes on to key() below, so F12 and F11 also reach the input and the
            // recording.
            if (k == Key::F12 && down)
                result.screenshot = true;
            if (k == Key::F11 && down)
                result.toggleFullscreen = true;
            key(input, k, down, recorder);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID : e.button.which == SDL_TOUCH_MOUSEID)
                break; // real touches arrive as finger events too
            // SDL gives window points with y down; the engine wants drawable pixels with y up.
            int windowW = w, windowH = h;
            // Mouse events carry the id of their window, whose size in points may differ from the
            // drawable size. If the window cannot be found, the scale stays at 1.
            Uint32 windowId = e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID;
            if (SDL_Window* window = SDL_GetWindowFromID(windowId))
                SDL_GetWindowSize(window, &windowW, &windowH);
            int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            // With a 640 by 360 window and a 1280 by 720 drawable, the point (100, 10) becomes x =
            // 100 * 1280 / 640 = 200 and y = 720 - 10 * 720 / 360 = 700.
            Vec2 p{static_cast<float>(mx) * static_cast<float>(w) / static_cast<float>(windowW > 0 ? windowW : w),
                   static_cast<float>(h) - static_cast<float>(my) * static_cast<float>(h) / static_cast<float>(windowH > 0 ? windowH : h)};
            // Only the left button acts as a finger, and mouseDown_ pairs each press with one
            // release.
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                touch(0, TouchPhase::Began, p);
            } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                touch(0, TouchPhase::Ended, p);
            } else if (e.type == SDL_MOUSEMOTION && mouseDown_) {
                touch(0, TouchPhase::Moved, p);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger 0 is kept for the mouse, so touches are folded into 1 to 9: id 12 gives 12 %
            // 9 = 3 and becomes finger 4. The result stays within the range that parse accepts for
            // a replay.
            int finger = 1 + static_cast<int>(e.tfinger.fingerId % (Input::kMaxTouches - 1));
            // SDL gives finger positions as fractions with y down, so no window size is needed: y
            // = 0.25 on a height of 720 becomes 540 from the bottom.
            Vec2 p{e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            touch(finger, phase, p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // One controller is used at a time, and others are ignored while it is open. If
            // opening fails the pointer stays null, so the next added event tries again.
            if (!controller_)
                controller_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // In a removed event which is an instance id, while in an added event it is a device
            // index. The id is therefore compared with that of the open controller, so unplugging
            // another device does not close this one.
            if (controller_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(controller_))) ==
                    e.cdevice.which) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
                controller_ = nullptr;
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            key(input, buttonKey(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, recorder);
            break;
        case SDL_CONTROLLERAXISMOTION:
            axis(input, e.caxis.axis, e.caxis.value, recorder);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // pauseChanged tells the caller that paused carries news. If a pause and a resume
            // arrive in the same call, the later one wins.
            result.pauseChanged = true;
            result.paused = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            result.pauseChanged = true;
            result.paused = false;
            break;
        case SDL_WINDOWEVENT:
            // Minimising and restoring a desktop window are reported like a mobile app going to
            // the background and coming back.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                result.pauseChanged = true;
                result.paused = true;
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                result.pauseChanged = true;
                result.paused = false;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release of the button may go to another window, which would leave finger 0
                // down. The touch is cancelled instead, and clearing mouseDown_ makes a late
                // release harmless.
                if (mouseDown_) {
                    mouseDown_ = false;
                    touch(0, TouchPhase::Canceled, input.touchCount() > 0 ? input.touch(0).position : Vec2{});
                }
            }
            break;
        default: break;
        }
    }
    return result;
}

} // namespace gloam
