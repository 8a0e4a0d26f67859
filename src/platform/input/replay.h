#pragma once
// Replays: recorded input played back frame by frame, so headless runs repeat exactly.
//
//   {"fps": 50, "events": [{"frame": 12, "finger": 0, "phase": "began", "x": 0.30, "y": 0.50},
//                          {"frame": 80, "key": "escape"},
//                          {"frame": 90, "key": "right", "phase": "down"},
//                          {"frame": 200, "app": "pause"}, {"frame": 260, "app": "resume"}, ...]}
//
// x and y are viewport coordinates (0..1, origin bottom left). A finger that is down and has no
// event in a frame is stationary. A key event without a phase is a tap: down on its frame, up on
// the next. An "app" event is the application going to the background ("pause") or coming back
// ("resume"); the runner hands it to the engine before the frame. Frames count from 0; events are
// in frame order.
//
// A replay made by a solve also says how long its run lasted ("frames"), what it was made for
// ("made_for": {"scene", "version", "scenes": {NAME: VERSION}, "build"}) and how to make it again
// ("made_by"); any other key is refused.
#include "platform/input/input.h"

#include <string>
#include <utility>
#include <vector>

namespace gloam {

struct ReplayEvent {
    long frame = 0;
    bool isKey = false;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 viewport;
    Key key = Key::Count;
    /// For keys: 0 tap, 1 down, 2 up.
    int keyAction = 0;
    /// An application pause or resume instead of input.
    bool isApp = false;
    bool appPaused = false;
};

class Replay {
public:
    /// The frame rates a replay may be recorded at.
    static constexpr int kMinFps = 1;
    static constexpr int kMaxFps = 1000;
    /// The last frame an event may fall on, and so the most frames a run may have: 1,000,000
    /// frames are 5.5 hours at 50 frames per second.
    static constexpr long kMaxFrame = 1000000;

    int fps = 50;
    /// How many frames the recorded run lasted ("frames"), so a replay plays to where it was
    /// made to end (a stage's door walk and clear after the last key); -1 when not given.
    long frames = -1;
    std::vector<ReplayEvent> events;

    /// The versions a solve stamped the replay with; empty scene and version when not stamped.
    struct Stamp {
        std::string scene;
        std::string version;
        /// The other scenes the run played on into, each with its version.
        std::vector<std::pair<std::string, std::string>> scenes;
        /// The build list's version; empty when not given.
        std::string build;
    };
    Stamp madeFor;
    /// The command that makes the replay again ("scripts/solve 1-1"); empty when not given.
    std::string madeBy;

    /// Reads and checks a replay; on failure `error` names the file and the event.
    static bool load(const std::string& path, Replay& out, std::string& error);
    static bool parse(const std::string& text, const std::string& path, Replay& out, std::string& error);
    std::string toJson() const;
    bool save(const std::string& path, std::string& error) const;

    /// The same input over `factor` times as many frames, for a game run that much slower: each
    /// event's frame and the run's length scaled and rounded, in their order, within kMaxFrame.
    void stretch(double factor);

    /// Feeds the events of this frame into input (screen in pixels).
    void feed(long frame, Input& input, int screenWidth, int screenHeight);
    /// After feed: 1 when this frame's events sent the application to the background, 0 when they
    /// brought it back, -1 when neither.
    int applicationPause() const { return appPause_; }
    long lastFrame() const { return events.empty() ? -1 : events.back().frame; }

private:
    std::size_t next_ = 0;
    std::vector<Key> releaseNext_;
    int appPause_ = -1;
};

/// A replay file written while it is recorded: whole JSON after every flush, so a run that is
/// killed keeps what was played up to its last frame.
class ReplayWriter {
public:
    ReplayWriter() = default;
    ~ReplayWriter();
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// Creates (or empties) the file; false with `error` when it cannot be written.
    bool open(const std::string& path, int fps, std::string& error);
    /// Writes the events of the replay not written yet.
    bool flush(const Replay& replay, std::string& error);

private:
    static constexpr const char* kTail = "\n]}\n";
    bool writeAt(long long offset, const std::string& text, std::string& error);

    std::string path_;
    int fd_ = -1;
    long long end_ = 0;
    std::size_t written_ = 0;
};

/// Collects what the player did in the window, frame by frame.
class ReplayRecorder {
public:
    explicit ReplayRecorder(int fps) { replay_.fps = fps; }
    void setFrame(long frame) { frame_ = frame; }
    void touch(int finger, TouchPhase phase, Vec2 pixels, int screenWidth, int screenHeight);
    void key(Key key, bool down);
    const Replay& replay() const { return replay_; }

private:
    Replay replay_;
    long frame_ = 0;
};

} // namespace gloam
