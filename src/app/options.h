#pragma once
// The command line of the gloam binary.
#include <optional>
#include <string>
#include <vector>

namespace gloam {

struct ScreenshotRequest {
    std::string file;
    long frame = 0;
};

/// The outside services of a run: the progress keeper, who is signed in, the adverts, the device.
struct ServiceOptions {
    /// Start with the progress keeper, as the game's first scene makes it.
    bool keeper = false;
    /// The signed-in account's id; unset: the default account.
    std::optional<std::string> user;
    /// Nobody can sign in.
    bool noUser = false;
    std::optional<bool> interstitialLoads;
    std::optional<bool> videoReady;
    /// "finished", "skipped" or "failed".
    std::string videoResult;
    std::optional<int> sdk;
    bool advertsOff = false;
    /// The run's first advert request was made already (a stage started from the stage select).
    bool afterFirstAdvert = false;
};

struct Options {
    enum class Mode { Window, Headless, Check, SaveShow, SaveWrite, Icon, Help };
    Mode mode = Mode::Window;
    std::string scene;              // empty: the first scene of the build list
    std::string replayFile;         // headless
    std::string solveFile;          // headless: a plan of goal-directed steps
    std::string writeReplayFile;    // with solveFile: where the replay goes
    std::string writeTrajectoryFile; // headless: where the stage's player went, for hints
    std::string shotsDir;           // with solveFile: each plan's start and key moment as PNGs
    std::string recordFile;         // window
    std::optional<long> frames;     // headless
    std::optional<double> fps;      // headless; 50 (or the replay's) by default
    std::uint64_t seed = 1;
    std::string prefsDir;
    std::optional<int> grain;       // window and headless: film grain in percent for this run
    std::optional<int> assist;      // window and headless: the assist speed in percent for this run
    int width = 1280, height = 720; // window and headless: the frame's size in pixels
    bool draw = false;              // headless: rasterise every frame, not only screenshots
    std::vector<ScreenshotRequest> screenshots;
    /// headless: objects whose place and active flag the summary reports under "objects"
    std::vector<std::string> watch;
    std::vector<std::string> checkFiles;
    std::string saveFile;
    int iconSize = 0;               // icon: its width and height in pixels
    std::string iconFile;           // icon: the PNG written
    bool iconMaskable = false;      // icon: opaque to the edges, for launchers that cut it
    ServiceOptions services;
};

std::string usageText();

/// Fills options; on a bad command line returns false with a message (exit status 2).
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

} // namespace gloam
