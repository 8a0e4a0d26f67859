#include "app/headless.h"

#include "app/runtime.h"
#include "app/summary.h"
#include "platform/input/replay.h"

namespace gloam {

int runHeadless(const Options& options, std::ostream& out, std::ostream& err)
{
    Replay replay;
    std::string error;
    if (!options.replayFile.empty() && !Replay::load(options.replayFile, replay, error)) {
        err << "gloam: replay refused: " << error << '\n';
        return 1;
    }
    double fps = options.fps ? *options.fps : (options.replayFile.empty() ? 50.0 : replay.fps);
    long frames = options.frames ? *options.frames
                                 : (options.replayFile.empty() ? 500 : replay.lastFrame() + 1 + static_cast<long>(fps));

    Runtime runtime;
    if (int status = runtime.open(options, true, err))
        return status;
    Engine& engine = runtime.engine();
    std::string firstScene = engine.activeScene().name();
    long ran = 0;
    for (long frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
        engine.input().beginFrame();
        replay.feed(frame, engine.input(), engine.screen().width, engine.screen().height);
        requestScreenshots(runtime, options.screenshots, frame);
        engine.frame(1.0 / fps);
        ++ran;
    }
    for (const ScreenshotRequest& s : options.screenshots)
        if (s.frame >= ran)
            err << "gloam: screenshot " << s.file << " was for frame " << s.frame << ", but the run ended after " << ran
                << " frames\n";
    out << summaryLine(engine, firstScene, ran, fps, options.seed) << '\n';
    return 0;
}

} // namespace gloam
