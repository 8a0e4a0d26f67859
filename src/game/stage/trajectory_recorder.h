#pragma once
// Watches a stage as it plays and keeps its player's way as a trajectory: a sample after every
// frame, and the key moments as they happen (the checkpoint number moving on, the key taken, a
// switch turning on or off, the walk into the door). Only the scene it first saw is recorded;
// frames of any scene after it are ignored.
#include "game/stage/trajectory.h"

#include <cstddef>
#include <vector>

namespace gloam {

class CPlayer;
class CTriggerObject;
class Engine;
class GameObject;

class TrajectoryRecorder {
public:
    /// After each frame.
    void record(Engine& engine);
    /// Whether a stage with a player was seen.
    bool recorded() const { return !samples_.empty(); }
    /// The recording, thinned, for the stage it saw.
    Trajectory finish() const;

private:
    void note(double t, TrajectoryMoment::Kind kind, const std::string& name, int number = -1);

    bool started_ = false;
    bool ended_ = false;
    /// Scene loads before the recorded scene's first frame; one more means it was left.
    std::size_t loadsAtStart_ = 0;
    std::string scene_;
    CPlayer* player_ = nullptr;
    GameObject* model_ = nullptr;
    std::vector<CTriggerObject*> switches_;
    std::vector<bool> switchOn_;
    int post_ = 0;
    bool key_ = false;
    bool door_ = false;
    std::vector<TrajectorySample> samples_;
    std::vector<TrajectoryMoment> moments_;
};

} // namespace gloam
