// The game in a browser page. The page passes the URL's choices as arguments (--scene NAME,
// --seed S), draws into the canvas #canvas through the engine's renderer, and calls the
// functions below. Frames follow the browser's animation frames; the game holds after its first
// frame until the player has touched the page's start card (browsers let sound start only
// then), while the page is hidden (the application pause) and while the screen is portrait.
// With --headless (the page's ?replay=) it plays a replay as the desktop's headless runner does,
// all at once, and hands the page the same summary line; with --live as well (?replay=&live=1)
// it plays the replay in real time instead, drawn and shown at the replay's frame rate, each
// frame a fixed step of game time as the headless runner's, and logs when each frame began and
// what it cost (the page's phone figures are read from that log).
#include "app/headless.h"
#include "app/options.h"
#include "app/runtime.h"
#include "app/save_tools.h"
#include "app/summary.h"
#include "platform/core/engine.h"
#include "game/helpers.h"
#include "platform/core/float_math.h"
#include "platform/core/game_object.h"
#include "platform/input/replay.h"
#include "platform/services/service_card.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"
#include "platform/web/presenter_web.h"
#include "platform/web/web_input.h"

#include <nlohmann/json.hpp>

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace gloam {
namespace {

/// A replay played in real time: its input fed frame by frame, and every frame's timing kept.
struct LiveReplay {
    Replay replay;
    long frames = 0;
    double fps = 50;
    /// When each frame began and what it cost, milliseconds, one entry a frame (made room for
    /// before the first, so that logging allocates nothing).
    std::vector<double> began;
    std::vector<double> cost;
    /// What showing each frame on the canvas cost, of `cost`.
    std::vector<double> present;
    /// When the next frame is due, page milliseconds: frames keep to a schedule, so one that
    /// starts late does not push every later one back.
    double due = 0;
    bool finished = false;
};

struct WebGame {
    Options options;
    Runtime runtime;
    std::unique_ptr<WebInputPump> pump;
    std::string firstScene;
    bool playing = false;
    bool hidden = false;
    /// Whether the last frame was held (not started, hidden, portrait): the page holds the sound.
    bool held = true;
    /// The screen and its safe area as the UI was last laid out for.
    Screen laidOut;
    double last = 0;
    double startedAt = 0;
    long frames = 0;
    double firstFrameAt = -1;
    /// The cost of the last frames, milliseconds, in a ring.
    std::array<double, 240> cost{};
    /// The slowest frame since the scene in play began (its loading frame left out), and which.
    double sceneWorst = 0;
    long sceneWorstFrame = -1;
    std::size_t sceneLoads = 0;
    /// The highest the heap's top (the memory malloc took from the wasm memory) has stood.
    std::uintptr_t heapTopPeak = 0;
    std::unique_ptr<LiveReplay> live;
    std::string reply;
};

WebGame* game = nullptr;

bool portrait()
{
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return h > w;
}

void finishLive();

void tick()
{
    Engine& engine = game->runtime.engine();
    const double now = emscripten_get_now();
    LiveReplay* live = game->live.get();
    engine.input().beginFrame();
    if (live) {
        // The replay is the only input; the page's touches and keys are left in their queue.
        live->replay.feed(game->frames, engine.input(), engine.screen().width, engine.screen().height);
        if (live->replay.applicationPause() >= 0)
            engine.applicationPause(live->replay.applicationPause() == 1);
    } else {
        WebPumpResult events = game->pump->pump(engine.input(), engine.screen().width, engine.screen().height);
        if (events.pauseChanged && events.paused != game->hidden) {
            game->hidden = events.paused;
            engine.applicationPause(events.paused);
        }
    }
    const bool held = !live && game->frames > 0 && (!game->playing || game->hidden || portrait());
    if (held != game->held) {
        game->held = held;
        // clang-format off
        EM_ASM({ if (Module.onHold) Module.onHold(!!$0); }, held ? 1 : 0);
        // clang-format on
    }
    if (held) {
        game->last = now;
        return;
    }
    // A live replay steps game time as the headless runner does, so it plays the same game.
    const double dt = live ? 1.0 / live->fps : game->frames == 0 ? 1.0 / 60.0 : (now - game->last) / 1000.0;
    game->last = now;
    engine.frame(dt);
    const double done = emscripten_get_now();
    game->heapTopPeak = std::max(game->heapTopPeak, reinterpret_cast<std::uintptr_t>(sbrk(0)));
    if (live) {
        live->began.push_back(now);
        live->cost.push_back(done - now);
        live->present.push_back(web::lastPresentMs());
    }
    game->cost[static_cast<std::size_t>(game->frames) % game->cost.size()] = done - now;
    if (engine.sceneLoads().size() != game->sceneLoads) {
        game->sceneLoads = engine.sceneLoads().size();
        game->sceneWorst = 0;
        game->sceneWorstFrame = -1;
    } else if (done - now > game->sceneWorst) {
        game->sceneWorst = done - now;
        game->sceneWorstFrame = game->frames;
    }
    if (game->frames == 0)
        game->firstFrameAt = done;
    ++game->frames;
    // The UI follows the canvas and its safe area (a phone turned, a notch moved to the other side).
    const Screen& screen = engine.screen();
    Screen& seen = game->laidOut;
    if (screen.width != seen.width || screen.height != seen.height || screen.safeLeft != seen.safeLeft ||
        screen.safeTop != seen.safeTop || screen.safeRight != seen.safeRight || screen.safeBottom != seen.safeBottom) {
        seen = screen;
        Etc::ScreenResized();
    }
    if (live && (game->frames >= live->frames || engine.quitRequested())) {
        finishLive();
        return;
    }
    if (engine.quitRequested()) {
        emscripten_cancel_main_loop();
        // clang-format off
        EM_ASM({ if (Module.onGameQuit) Module.onGameQuit(); });
        // clang-format on
    }
}

/// A live replay's frames, each started by the page's timer when it is due. A frame that starts
/// over a frame late puts the schedule back to now rather than hurrying to catch up.
void liveTick(void*)
{
    LiveReplay& live = *game->live;
    const double period = 1000.0 / live.fps;
    const double now = emscripten_get_now();
    live.due = now - live.due > period ? now + period : live.due + period;
    tick();
    if (!live.finished)
        emscripten_set_timeout(liveTick, std::max(0.0, live.due - emscripten_get_now()), nullptr);
}

/// The live replay's end: the summary line goes to the page as the headless runner's would.
void finishLive()
{
    game->live->finished = true;
    const std::string line = summaryLine(game->runtime.engine(), game->firstScene, game->frames, game->live->fps,
                                         game->options.seed, game->options.watch);
    // clang-format off
    EM_ASM({ if (Module.onHeadlessDone) Module.onHeadlessDone(0, UTF8ToString($0) + "\n", ""); }, line.c_str());
    // clang-format on
}

/// Tells the page the game could not start (the reason went to the error console).
int failStart(int status)
{
    // clang-format off
    EM_ASM({ if (Module.onGameError) Module.onGameError($0); }, status);
    // clang-format on
    return status;
}

const char* reply(std::string text)
{
    game->reply = std::move(text);
    return game->reply.c_str();
}

} // namespace
} // namespace gloam

using gloam::game;

extern "C" {

/// The player touched the start card: frames run from now on.
EMSCRIPTEN_KEEPALIVE void gloam_web_play()
{
    if (game)
        game->playing = true;
}

/// Whether the game holds (not started, hidden, portrait).
EMSCRIPTEN_KEEPALIVE int gloam_web_held()
{
    return game && game->held ? 1 : 0;
}

/// The card the game shows over everything (signing in), as JSON {title, body, buttons}, or
/// "null": the page's start card asks the same, so that one touch answers it and starts.
EMSCRIPTEN_KEEPALIVE const char* gloam_web_card()
{
    const gloam::ServiceCard* card = gloam::ServiceCard::top();
    if (!game || !card)
        return "null";
    nlohmann::json j = {{"name", card->spec().name}, {"title", card->spec().title}, {"body", card->body()},
                        {"buttons", nlohmann::json::array()}};
    for (const gloam::CardButtonSpec& b : card->spec().buttons)
        j["buttons"].push_back(b.label);
    return gloam::reply(j.dump());
}

/// The start card's answer to the game's card: presses its button.
EMSCRIPTEN_KEEPALIVE void gloam_web_card_press(int button)
{
    if (gloam::ServiceCard* card = gloam::ServiceCard::top(); card && button >= 0)
        card->press(static_cast<std::size_t>(button));
}

/// Where the active UI object of that name stands on the page, as JSON {x, y} in CSS pixels from
/// the canvas's top left, or "null" (tests: the buttons inside the safe area).
EMSCRIPTEN_KEEPALIVE const char* gloam_web_widget(const char* name)
{
    if (!game)
        return "null";
    gloam::Engine& engine = game->runtime.engine();
    const gloam::GameObject* object = engine.find(name);
    const gloam::UISystem* ui = engine.system<gloam::UISystem>();
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const gloam::Screen& screen = engine.screen();
    if (!object || !ui || screen.width <= 0 || screen.height <= 0)
        return "null";
    const gloam::Vec3 at = object->transform().position();
    const gloam::Vec2 pixels = ui->uiToScreen({at.x, at.y});
    nlohmann::json j = {{"x", pixels.x * cssW / screen.width}, {"y", (screen.height - pixels.y) * cssH / screen.height}};
    return gloam::reply(j.dump());
}

/// Whether the game takes the page for full screen (what its settings' button shows), 1 or 0.
EMSCRIPTEN_KEEPALIVE int gloam_web_fullscreen()
{
    const gloam::RenderSystem* render = game ? game->runtime.engine().system<gloam::RenderSystem>() : nullptr;
    return render && render->fullscreen() ? 1 : 0;
}

/// The browser's back gesture.
EMSCRIPTEN_KEEPALIVE void gloam_web_back()
{
    if (game && game->pump)
        game->pump->back();
}

/// The headless runner's summary line for the game as it stands (read only).
EMSCRIPTEN_KEEPALIVE const char* gloam_web_summary()
{
    if (!game)
        return "{}";
    const double seconds = (emscripten_get_now() - game->startedAt) / 1000.0;
    const double rate = seconds > 0 ? static_cast<double>(game->frames) / seconds : 0.0;
    return gloam::reply(gloam::summaryLine(game->runtime.engine(), game->firstScene, game->frames,
                                           std::round(rate * 10.0) / 10.0, game->options.seed));
}

/// Timings: milliseconds from the page's start to the first frame drawn, the mean and slowest
/// cost of the last frames (up to 240), and the slowest frame since the scene in play began.
EMSCRIPTEN_KEEPALIVE const char* gloam_web_stats()
{
    if (!game)
        return "{}";
    const std::size_t n = std::min(game->cost.size(), static_cast<std::size_t>(game->frames));
    double sum = 0, worst = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += game->cost[i];
        worst = std::max(worst, game->cost[i]);
    }
    const gloam::Screen& screen = game->runtime.engine().screen();
    std::ostringstream out;
    out << "{\"frames\":" << game->frames << ",\"first_frame_ms\":" << game->firstFrameAt
        << ",\"frame_ms_mean\":" << (n ? sum / static_cast<double>(n) : 0.0) << ",\"frame_ms_max\":" << worst
        << ",\"scene_worst_frame_ms\":" << game->sceneWorst << ",\"scene_worst_frame\":" << game->sceneWorstFrame
        << ",\"scene\":\"" << game->runtime.engine().activeScene().name() << "\""
        << ",\"samples\":" << n << ",\"width\":" << screen.width << ",\"height\":" << screen.height
        << ",\"safe\":[" << screen.safeLeft << ',' << screen.safeTop << ',' << screen.safeRight << ',' << screen.safeBottom << ']'
        << ",\"heap_top_peak\":" << game->heapTopPeak << ",\"heap_top\":" << reinterpret_cast<std::uintptr_t>(sbrk(0))
        << ",\"present\":\"" << gloam::web::presentPath() << "\""
        << ",\"held\":" << (game->held ? "true" : "false")
        << ",\"playing\":" << (game->playing ? "true" : "false") << "}";
    return gloam::reply(out.str());
}

/// A live replay's frame log: `which` 0 for when each frame began, 1 for what each cost, 2 for
/// what showing it cost (milliseconds); the count through `count`. Null without a live replay.
EMSCRIPTEN_KEEPALIVE const double* gloam_web_frame_log(int which, int* count)
{
    const gloam::LiveReplay* live = game ? game->live.get() : nullptr;
    *count = live ? static_cast<int>(live->began.size()) : 0;
    if (!live)
        return nullptr;
    return which == 0 ? live->began.data() : which == 1 ? live->cost.data() : live->present.data();
}

/// The stored save record decrypted, as the desktop's --save-show prints it; an error text
/// starting "error: " when there is none or it cannot be read.
EMSCRIPTEN_KEEPALIVE const char* gloam_web_save_show()
{
    std::ostringstream out, err;
    const int status = gloam::runSaveShow("", "", out, err);
    return gloam::reply(status == 0 ? out.str() : "error: " + err.str());
}

/// Stores a record written by hand (JSON text), as the desktop's --save-write does; "" or an
/// error text.
EMSCRIPTEN_KEEPALIVE const char* gloam_web_save_write(const char* recordJson)
{
    const std::string file = "/tmp/gloam-record.json";
    {
        std::ofstream f(file, std::ios::binary);
        f << recordJson;
    }
    std::ostringstream out, err;
    const int status = gloam::runSaveWrite(file, "", "", out, err);
    std::remove(file.c_str());
    return gloam::reply(status == 0 ? std::string() : "error: " + err.str());
}

/// One row of the float arithmetic's table: the bits of the named C function's result (as the
/// desktop's test reads them), the arguments as text (hexadecimal floats); 0xffffffff for an
/// unknown name.
EMSCRIPTEN_KEEPALIVE unsigned gloam_web_float_math(const char* name, const char* x, const char* y)
{
    float result = 0;
    if (!gloam::float_math::callByName(name, static_cast<float>(std::strtod(x, nullptr)),
                                       static_cast<float>(std::strtod(y, nullptr)), result))
        return 0xffffffffu;
    unsigned bits = 0;
    std::memcpy(&bits, &result, sizeof bits);
    return bits;
}

} // extern "C"

namespace gloam {
namespace {

/// Reads the replay of a live run and makes room for its frame log.
bool startLive(std::string& error)
{
    auto live = std::make_unique<LiveReplay>();
    const Options& o = game->options;
    if (!Replay::load(o.replayFile, live->replay, error))
        return false;
    if (o.assist && *o.assist != 100)
        live->replay.stretch(100.0 / *o.assist);
    live->fps = o.fps ? *o.fps : live->replay.fps;
    live->frames = o.frames          ? *o.frames
                   : live->replay.frames > 0 ? live->replay.frames
                                              : live->replay.lastFrame() + 1 + static_cast<long>(live->fps);
    live->began.reserve(static_cast<std::size_t>(live->frames));
    live->cost.reserve(static_cast<std::size_t>(live->frames));
    live->present.reserve(static_cast<std::size_t>(live->frames));
    game->live = std::move(live);
    return true;
}

/// The headless runner, as `gloam --headless` runs it on the desktop; the page gets its output.
int playHeadless(const Options& options)
{
    std::ostringstream out, err;
    const int status = runHeadless(options, out, err);
    std::cerr << err.str();
    // clang-format off
    EM_ASM({ if (Module.onHeadlessDone) Module.onHeadlessDone($0, UTF8ToString($1), UTF8ToString($2)); },
           status, out.str().c_str(), err.str().c_str());
    // clang-format on
    return status;
}

} // namespace
} // namespace gloam

int main(int argc, char** argv)
{
    game = new gloam::WebGame;
    std::vector<std::string> args(argv + 1, argv + argc);
    // The page's own option: a headless replay played live instead of all at once.
    const auto liveOption = std::find(args.begin(), args.end(), "--live");
    const bool live = liveOption != args.end();
    if (live)
        args.erase(liveOption);
    std::string error;
    if (!gloam::parseOptions(args, game->options, error)) {
        std::cerr << "gloam: " << error << '\n';
        return gloam::failStart(2);
    }
    if (live && (game->options.mode != gloam::Options::Mode::Headless || game->options.replayFile.empty() ||
                 !game->options.solveFile.empty() || !game->options.screenshots.empty())) {
        std::cerr << "gloam: --live plays a replay: it goes with --headless --replay FILE, without --solve or --screenshot\n";
        return gloam::failStart(2);
    }
    if (live && !gloam::startLive(error)) {
        std::cerr << "gloam: replay refused: " << error << '\n';
        return gloam::failStart(1);
    }
    if (game->options.mode == gloam::Options::Mode::Headless && !live)
        return gloam::playHeadless(game->options);
    std::ostringstream opening;
    if (int status = game->runtime.open(game->options, false, opening)) {
        // A scene the URL named that is not there: the page shows those that are, not the usage.
        if (status == 2 && !game->runtime.knowsScene(game->options.scene)) {
            const nlohmann::json names = game->runtime.engine().buildList();
            // clang-format off
            EM_ASM({ if (Module.onUnknownScene) Module.onUnknownScene(UTF8ToString($0), UTF8ToString($1)); },
                   game->options.scene.c_str(), names.dump().c_str());
            // clang-format on
            std::cerr << "gloam: unknown scene \"" << game->options.scene << "\"\n";
            return status;
        }
        std::cerr << opening.str();
        return gloam::failStart(status);
    }
    std::cerr << opening.str();
    game->firstScene = game->runtime.engine().activeScene().name();
    game->sceneLoads = game->runtime.engine().sceneLoads().size();
    game->pump = std::make_unique<gloam::WebInputPump>("#canvas");
    game->startedAt = emscripten_get_now();
    if (game->live) {
        // Paced by the page's timer at the replay's rate, as a phone would be asked to keep it.
        game->playing = true;
        game->live->due = emscripten_get_now();
        emscripten_set_timeout(gloam::liveTick, 0, nullptr);
        return 0;
    }
    emscripten_set_main_loop(gloam::tick, 0, false);
    return 0;
}
