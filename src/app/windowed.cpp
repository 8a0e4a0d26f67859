#include "app/windowed.h"

#include "app/runtime.h"
#include "game/helpers.h"
#include "platform/core/log.h"
#include "platform/input/replay.h"
#include "platform/input/sdl_input.h"
#include "platform/render/render_system.h"

#include <chrono>
#include <thread>

namespace gloam {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int runWindowed(const Options& options, std::ostream& err)
{
    // The replay file is made before the window opens, so that a path that cannot be written is
    // said at once, and it is written as play goes, so that a killed run keeps what was played.
    std::string error;
    ReplayWriter writer;
    if (!options.recordFile.empty() && !writer.open(options.recordFile, 50, error)) {
        err << "gloam: --record: " << error << '\n';
        return 1;
    }
    Runtime runtime;
    if (int status = runtime.open(options, false, err))
        return status;
    Engine& engine = runtime.engine();
    RenderSystem& renderer = *runtime.renderer();

    // A recording runs at a fixed 50 frames per second, paced to real time, so that its headless
    // replay repeats it exactly.
    const bool recording = !options.recordFile.empty();
    const double recordStep = 1.0 / 50.0;
    ReplayRecorder recorder(50);
    bool writeFailed = false;
    SdlInputPump pump;

    Screen seen = engine.screen();
    Clock::time_point last = Clock::now();
    for (long frame = 0; !engine.quitRequested(); ++frame) {
        Clock::time_point frameStart = Clock::now();
        engine.input().beginFrame();
        recorder.setFrame(frame);
        PumpResult events = pump.pump(engine.input(), engine.screen().width, engine.screen().height,
                                      recording ? &recorder : nullptr);
        if (recording && !writeFailed && !writer.flush(recorder.replay(), error)) {
            log::error(error);
            writeFailed = true;
        }
        if (events.quit)
            break;
        if (events.screenshot) {
            std::string path = defaultScreenshotPath();
            renderer.requestScreenshot(path);
            log::info("screenshot: " + path);
        }
        if (events.toggleFullscreen)
            renderer.toggleFullscreen();
        if (events.pauseChanged)
            engine.applicationPause(events.paused);

        double dt = recording ? recordStep : secondsSince(last);
        last = frameStart;
        engine.frame(dt);

        // The frame follows the window's size; the UI sizes follow it here (phones never resize).
        const Screen& now = engine.screen();
        if (now.width != seen.width || now.height != seen.height) {
            seen = now;
            Etc::ScreenResized();
        }

        // Keep to the scene's target frame rate (vsync may already hold us back).
        int target = engine.time().targetFrameRate();
        double budget = recording ? recordStep : target > 0 ? 1.0 / target : 0.0;
        double spent = secondsSince(frameStart);
        if (budget > spent)
            std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }

    if (!renderer.windowError().empty()) {
        err << "gloam: cannot open the game window (" << renderer.windowError() << "); without a display, run with --headless\n";
        return 1;
    }
    if (recording) {
        if (!writeFailed && !writer.flush(recorder.replay(), error)) {
            err << "gloam: " << error << '\n';
            writeFailed = true;
        }
        if (writeFailed)
            return 1;
        err << "gloam: replay written to " << options.recordFile << " (" << recorder.replay().events.size()
            << " events)\n";
    }
    return 0;
}

} // namespace gloam
