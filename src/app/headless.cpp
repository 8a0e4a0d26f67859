#include "app/headless.h"

#include "app/plan.h"
#include "app/runtime.h"
#include "platform/data/scene_version.h"
#include "app/summary.h"
#include "app/trajectory_file.h"
#include "game/stage/trajectory_recorder.h"
#include "platform/input/replay.h"
#include "platform/render/render_system.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <utility>
#include <vector>

namespace gloam {
namespace {

/// A replay stamped with the version of the scene it was made for refuses to play on a changed
/// scene, saying how to make it again; 0 when it may play.
int checkReplayStamp(const std::string& replayFile, const Replay& replay, const std::string& scene, Runtime& runtime,
    std::ostream& err)
{
    const Replay::Stamp& made = replay.madeFor;
    if (made.scene != scene || made.version.empty())
        return 0;
    // The scene itself, then any scene the replay plays on into, then the build list's order.
    std::vector<std::pair<std::string, std::string>> stamps = {{scene, made.version}};
    for (const auto& [name, version] : made.scenes)
        if (name != scene)
            stamps.emplace_back(name, version);
    const std::string how = replay.madeBy.empty() ? "gloam --headless --solve PLAN --write-replay FILE" : replay.madeBy;
    for (const auto& [name, version] : stamps) {
        std::string now = sceneVersion(runtime.library(), name);
        if (now == version)
            continue;
        err << "gloam: " << replayFile << " was made for version " << version << " of scene \"" << name
            << "\", which has changed since (now " << now << "); re-record it with: " << how << '\n';
        return 1;
    }
    if (!made.build.empty()) {
        std::string now = buildListVersion(runtime.library());
        if (now != made.build) {
            err << "gloam: " << replayFile << " was made for another build list (version " << made.build << ", now " << now
                << "), so its scenes come in another order; re-record it with: " << how << '\n';
            return 1;
        }
    }
    return 0;
}

/// This thread's processor time in milliseconds, or -1 where the system cannot tell.
double threadCpuMs()
{
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return -1;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

} // namespace

int runHeadless(const Options& options, std::ostream& out, std::ostream& err)
{
    if (!options.solveFile.empty())
        return runSolve(options, out, err);
    Replay replay;
    std::string error;
    if (!options.replayFile.empty() && !Replay::load(options.replayFile, replay, error)) {
        err << "gloam: replay refused: " << error << '\n';
        return 1;
    }
    // A replay made at full speed, played at an assist speed: the same input, stretched to the
    // slower game, so that it meets the stage at the same moments of game time.
    if (options.assist && *options.assist != 100)
        replay.stretch(100.0 / *options.assist);
    double fps = options.fps ? *options.fps : (options.replayFile.empty() ? 50.0 : replay.fps);
    // The replay's events and fps are in range, so this stays within what --frames allows.
    // A replay that says how long it ran plays that long; else a second past its last event.
    long frames = options.frames         ? *options.frames
                  : options.replayFile.empty() ? 500
                  : replay.frames > 0    ? replay.frames
                                         : replay.lastFrame() + 1 + static_cast<long>(fps);
    if (!options.replayFile.empty() && options.fps && *options.fps != replay.fps)
        err << "gloam: " << options.replayFile << " was recorded at " << replay.fps
            << " frames per second and plays at " << *options.fps << "; what it does may differ\n";

    Runtime runtime;
    if (int status = runtime.open(options, true, err))
        return status;
    Engine& engine = runtime.engine();
    std::string firstScene = engine.activeScene().name();
    if (!options.replayFile.empty())
        if (int status = checkReplayStamp(options.replayFile, replay, firstScene, runtime, err))
            return status;
    long ran = 0;
    FrameTimes times;
    if (options.draw) {
        times.ms.reserve(static_cast<std::size_t>(frames));
        times.cpuMs.reserve(static_cast<std::size_t>(frames));
    }
    TrajectoryRecorder trajectory;
    for (long frame = 0; frame < frames && !engine.quitRequested(); ++frame) {
        engine.input().beginFrame();
        replay.feed(frame, engine.input(), engine.screen().width, engine.screen().height);
        if (replay.applicationPause() >= 0)
            engine.applicationPause(replay.applicationPause() == 1);
        requestScreenshots(runtime, options.screenshots, frame);
        auto begun = std::chrono::steady_clock::now();
        double cpuBegun = threadCpuMs();
        engine.frame(1.0 / fps);
        if (options.draw) {
            times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
            if (cpuBegun >= 0)
                times.cpuMs.push_back(threadCpuMs() - cpuBegun);
        }
        if (!options.writeTrajectoryFile.empty())
            trajectory.record(engine);
        ++ran;
    }
    int missing = 0;
    for (const ScreenshotRequest& s : options.screenshots)
        if (s.frame >= ran) {
            err << "gloam: screenshot " << s.file << " was for frame " << s.frame << ", but the run ended after " << ran
                << " frames\n";
            ++missing;
        }
    out << summaryLine(engine, firstScene, ran, fps, options.seed, options.watch, options.draw ? &times : nullptr) << '\n';
    if (!options.writeTrajectoryFile.empty() &&
        writeTrajectory(trajectory, sceneVersion(runtime.library(), firstScene), "gloam --headless",
                        options.writeTrajectoryFile, err))
        return 1;
    // The run itself is summarised either way; a screenshot asked for and not written fails it.
    int failed = runtime.renderer() ? runtime.renderer()->screenshotsFailed() : 0;
    if (failed > 0)
        err << "gloam: " << failed << (failed == 1 ? " screenshot" : " screenshots") << " could not be written\n";
    return missing + failed > 0 ? 1 : 0;
}

} // namespace gloam
