/*
 * Turns the browser's keyboard, mouse, touch, visibility and focus events into calls on the
 * engine's Input. The listeners get the pump's address as their user data and queue what they
 * hear. Once a frame's turn comes, pump() replays the queue in order of arrival, scales positions
 * to frame pixels and empties it. The mouse flag and the finger slots live on the pump and are
 * updated as events arrive, before Input hears of them. The browser holds the raw address, so the
 * pump must stay alive while its listeners are registered.
 */
#include "platform/web/web_input.h"

#include <emscripten/html5.h>

#include <string_view>

namespace gloam {
namespace {

// The code names a key's place on the board, not its letter: the key an AZERTY board labels A
// arrives as KeyQ and gives "q". Anything unmatched returns Key::Count, which onKey leaves to the
// browser.
Key keyOf(std::string_view code)
{
    // KeyA..KeyZ, Digit0..Digit9 and Numpad0..Numpad9 by their last character; the names are the
    // replays' ("a", "0") and "kp0" for the number pad's.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        const char name[2] = {static_cast<char>(code[3] - 'A' + 'a'), 0};
        return keyFromName(name);
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return keyFromName(code.substr(5));
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
        // Numpad7 becomes "kp7". The length test before this keeps the index in range and sends
        // NumpadEnter on to the table.
        const char name[4] = {'k', 'p', code[6], 0};
        return keyFromName(name);
    }
    struct Pair {
        std::string_view code;
        Key key;
    };
    static constexpr Pair kKeys[] = {
        {"Escape", Key::Escape},  {"BrowserBack", Key::Escape}, {"ArrowLeft", Key::Left},  {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},     {"Space", Key::Space},     {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift}, {"Enter", Key::Return}, {"Tab", Key::Tab},        {"Backspace", Key::Backspace},
        {"Comma", Key::Comma},    {"Period", Key::Period},   {"Slash", Key::Slash},
        {"Semicolon", Key::Semicolon}, {"Quote", Key::Apostrophe}, {"BracketLeft", Key::LeftBracket},
        {"BracketRight", Key::RightBracket}, {"Minus", Key::Minus}, {"Equal", Key::Equals},
        {"Backslash", Key::Backslash}, {"Backquote", Key::Grave}, {"Insert", Key::Insert}, {"Delete", Key::Delete},
        {"Home", Key::Home},      {"End", Key::End},           {"PageUp", Key::PageUp},   {"PageDown", Key::PageDown},
        {"NumpadEnter", Key::KpEnter},
    };
    for (const Pair& p : kKeys)
        if (p.code == code)
            return p.key;
    return Key::Count;
}

WebInputPump& pumpOf(void* user) { return *static_cast<WebInputPump*>(user); }

// Returning true cancels the browser's default action for the key, such as scrolling on Space or
// the arrows.
EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user)
{
    Key k = keyOf(e->code);
    // The browser's own keys and shortcuts (Ctrl, Alt or the system key held) keep working; a
    // key let go is always taken, so that none sticks down.
    if (k == Key::Count || (type == EMSCRIPTEN_EVENT_KEYDOWN && (e->ctrlKey || e->altKey || e->metaKey)))
        return EM_FALSE;
    // Held keys repeat their keydown; the repeats are still taken from the browser but not queued,
    // so Input gets one down per press.
    if (!e->repeat)
        pumpOf(user).push({WebInputPump::Event::Kind::Key, 0, TouchPhase::Began, 0, 0, k, type == EMSCRIPTEN_EVENT_KEYDOWN});
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user)
{
    WebInputPump& pump = pumpOf(user);
    TouchPhase phase = TouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Only the primary button counts, and a second press while one is held is dropped, so
        // finger 0 does not begin twice.
        if (e->button != 0 || pump.mouseDown)
            return EM_TRUE;
        pump.mouseDown = true;
        phase = TouchPhase::Began;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        // A release whose press did not start on the canvas finds mouseDown false and is ignored.
        if (e->button != 0 || !pump.mouseDown)
            return EM_TRUE;
        pump.mouseDown = false;
        phase = TouchPhase::Ended;
    } else if (!pump.mouseDown) {
        return EM_TRUE;
    }
    pump.push({WebInputPump::Event::Kind::Touch, 0, phase, static_cast<double>(e->targetX), static_cast<double>(e->targetY)});
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user)
{
    WebInputPump& pump = pumpOf(user);
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHEND ? TouchPhase::Ended
                             : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? TouchPhase::Canceled
                                                                    : TouchPhase::Moved;
    // The list also holds fingers that are merely still down; isChanged picks out those this event
    // is about.
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue;
        // Only a starting touch may claim a slot. One that found none gets 0 here for its later
        // moves and end too, so it is ignored throughout.
        int finger = pump.fingerFor(t.identifier, phase == TouchPhase::Began);
        if (finger == 0)
            continue;
        pump.push({WebInputPump::Event::Kind::Touch, finger, phase, static_cast<double>(t.targetX), static_cast<double>(t.targetY)});
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
            pump.releaseFinger(t.identifier);
    }
    return EM_TRUE; // no emulated mouse events after a touch
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user)
{
    WebInputPump::Event event;
    event.kind = WebInputPump::Event::Kind::Pause;
    // For a Pause event, down carries "hidden", which pump() hands on as paused.
    event.down = e->hidden != 0;
    pumpOf(user).push(event);
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user)
{
    WebInputPump::Event event;
    event.kind = WebInputPump::Event::Kind::Blur;
    pumpOf(user).push(event);
    return EM_FALSE;
}

} // namespace

WebInputPump::WebInputPump(std::string canvasSelector) : canvas_(std::move(canvasSelector))
{
    // Room for a busy frame without reallocating; clear() keeps the capacity, and a longer queue
    // simply grows.
    events_.reserve(256);
    const char* canvas = canvas_.c_str();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
    // Up and moves on the window, so a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onBlur);
}

WebInputPump::~WebInputPump()
{
    // This drops the listeners registered through Emscripten's HTML5 API across the whole module,
    // not just this pump's.
    emscripten_html5_remove_all_event_listeners();
}

// Known identifiers are looked up first, so a touch keeps its number while it lasts. Slots start
// at 1 because 0 is the mouse, which lets 0 also mean "no slot". With touches 5 and 8 down as
// fingers 1 and 2, lifting 5 frees 1 for the next touch while 8 stays 2.
int WebInputPump::fingerFor(long identifier, bool begins)
{
    for (int i = 1; i < Input::kMaxTouches; ++i)
        if (used_[static_cast<std::size_t>(i)] && identifiers_[static_cast<std::size_t>(i)] == identifier)
            return i;
    if (!begins)
        return 0;
    for (int i = 1; i < Input::kMaxTouches; ++i)
        if (!used_[static_cast<std::size_t>(i)]) {
            used_[static_cast<std::size_t>(i)] = true;
            identifiers_[static_cast<std::size_t>(i)] = identifier;
            return i;
        }
    return 0;
}

// The old identifier stays in its slot but is not matched again, since lookups test the used flag
// first.
void WebInputPump::releaseFinger(long identifier)
{
    for (int i = 1; i < Input::kMaxTouches; ++i)
        if (used_[static_cast<std::size_t>(i)] && identifiers_[static_cast<std::size_t>(i)] == identifier)
            used_[static_cast<std::size_t>(i)] = false;
}

void WebInputPump::back()
{
    // A tap: down now, up in the same batch; Input keeps the "went down" edge for the frame.
    push({Event::Kind::Key, 0, TouchPhase::Began, 0, 0, Key::Escape, true});
    push({Event::Kind::Key, 0, TouchPhase::Began, 0, 0, Key::Escape, false});
}

WebPumpResult WebInputPump::pump(Input& input, int w, int h)
{
    // If the page was hidden and shown again within one batch, the last event wins: pauseChanged
    // is true and paused is false.
    WebPumpResult result;
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssW, &cssH);
    // A 1280x720 frame on a 640x360 canvas scales by 2, so a touch at y 90 lands at 720 - 180 =
    // 540. A canvas without a size falls back to 1 instead of dividing by zero.
    const double sx = cssW > 0 ? w / cssW : 1.0, sy = cssH > 0 ? h / cssH : 1.0;
    for (const Event& e : events_) {
        switch (e.kind) {
        case Event::Kind::Touch:
            // CSS pixels with y down; the engine wants frame pixels with y up.
            input.touchEvent(e.finger, e.phase, Vec2{static_cast<float>(e.x * sx), static_cast<float>(h - e.y * sy)});
            break;
        case Event::Kind::Key:
            input.keyEvent(e.key, e.down);
            break;
        case Event::Kind::Pause:
            result.pauseChanged = true;
            result.paused = e.down;
            break;
        case Event::Kind::Blur:
            // A lost focus never delivers the key ups and mouse up.
            mouseDown = false;
            // Cancels the mouse's touch where it last was, then leaves the loop at once, so
            // nothing depends on whether touchEvent changes the list being walked.
            for (const Touch& t : input.touches())
                if (t.fingerId == 0) {
                    input.touchEvent(0, TouchPhase::Canceled, t.position);
                    break;
                }
            // The pump keeps no record of held keys, so each Key gets an up. Presses queued after
            // the blur still count, as they are replayed later.
            for (int k = 0; k < static_cast<int>(Key::Count); ++k)
                input.keyEvent(static_cast<Key>(k), false);
            break;
        }
    }
    events_.clear();
    return result;
}

} // namespace gloam
