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

struct Options {
    enum class Mode { Window, Headless, Check, SaveShow, SaveWrite, Help };
    Mode mode = Mode::Window;
    std::string scene;              // empty: the first scene of the build list
    std::string replayFile;         // headless
    std::string solveFile;          // headless: a plan of goal-directed steps
    std::string writeReplayFile;    // with solveFile: where the replay goes
    std::string recordFile;         // window
    std::optional<long> frames;     // headless
    std::optional<double> fps;      // headless; 50 (or the replay's) by default
    std::uint64_t seed = 1;
    std::string prefsDir;
    std::optional<int> grain;       // window and headless: film grain in percent for this run
    std::vector<ScreenshotRequest> screenshots;
    /// headless: objects whose place and active flag the summary reports under "objects"
    std::vector<std::string> watch;
    std::vector<std::string> checkFiles;
    std::string saveFile;
};

std::string usageText();

/// Fills options; on a bad command line returns false with a message (exit status 2).
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

} // namespace gloam
