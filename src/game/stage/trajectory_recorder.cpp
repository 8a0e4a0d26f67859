#include "game/stage/trajectory_recorder.h"

#include "game/helpers.h"
#include "game/objects/trigger_object.h"
#include "game/player/player.h"
#include "game/stage/stage_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

#include <cmath>

namespace gloam {
namespace {

/// Frames closer than this in game time (a paused stage) add nothing to the way.
constexpr double kSameTime = 5e-4;

/// The way the model faces as it is drawn: a turn shows once the yaw has swung past a tenth.
bool facesRight(const GameObject* model, const CPlayer& player)
{
    if (!model)
        return player.facingRight();
    const float yaw = model->transform().localEulerAngles().y * 3.14159265f / 180.0f;
    return std::sin(yaw) >= -0.1f;
}

} // namespace

void TrajectoryRecorder::record(Engine& engine)
{
    if (ended_)
        return;
    if (!started_) {
        CGame* game = engine.findComponent<CGame>();
        player_ = game ? game->stagePlayer() : nullptr;
        if (!player_)
            return;
        started_ = true;
        loadsAtStart_ = engine.sceneLoads().size();
        scene_ = engine.activeScene().name();
        model_ = Etc::getChildGameObject(&player_->gameObject(), "selka");
        engine.findComponents(switches_, true);
        switchOn_.resize(switches_.size());
        for (std::size_t i = 0; i < switches_.size(); ++i)
            switchOn_[i] = switches_[i]->IsOn();
        post_ = player_->CheckPoint();
        key_ = player_->hasKey;
    }
    if (engine.sceneLoads().size() != loadsAtStart_ || engine.activeScene().name() != scene_) {
        ended_ = true; // the stage was left; what follows is another scene's
        return;
    }
    const double t = engine.time().timeAsDouble();
    if (player_->CheckPoint() != post_) {
        post_ = player_->CheckPoint();
        note(t, TrajectoryMoment::Kind::Post, "checkPoint_" + std::to_string(post_), post_);
    }
    if (player_->hasKey && !key_)
        note(t, TrajectoryMoment::Kind::Key, "key");
    key_ = player_->hasKey;
    for (std::size_t i = 0; i < switches_.size(); ++i) {
        const bool on = switches_[i]->IsOn();
        if (on != switchOn_[i])
            note(t, TrajectoryMoment::Kind::Switch, switches_[i]->gameObject().name());
        switchOn_[i] = on;
    }
    if (player_->isMovingToDoor() && !door_) {
        door_ = true;
        note(t, TrajectoryMoment::Kind::Door, "door");
    }
    const Vec3 p = player_->transform().position();
    TrajectorySample s{t, p.x, p.y, facesRight(model_, *player_), player_->state()};
    if (!samples_.empty() && t - samples_.back().t < kSameTime) {
        // Still paused: the frame's place replaces the last at the last one's time.
        s.t = samples_.back().t;
        samples_.back() = s;
        return;
    }
    samples_.push_back(s);
}

void TrajectoryRecorder::note(double t, TrajectoryMoment::Kind kind, const std::string& name, int number)
{
    moments_.push_back({t, kind, name, number});
}

Trajectory TrajectoryRecorder::finish() const
{
    Trajectory t;
    t.scene = scene_;
    t.samples = thinSamples(samples_, Trajectory::kTolerance);
    t.moments = moments_;
    return t;
}

} // namespace gloam
