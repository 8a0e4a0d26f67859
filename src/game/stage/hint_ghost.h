#pragma once
// The hint's ghost: a pale, see-through figure of the player that walks a stretch of the stage's
// proven solution and fades. It only draws: it has no collider or body, no light sees it, and
// nothing in the stage reacts to it. It lives on the stage's object "HintGhost", whose child
// "Silhouette" is its picture, and moves the way the trajectory stored for the stage went,
// posed by the player's own animation clips for each behaviour state.
//
// The way comes from assets/hints/SCENE.trajectory.json (scripts/solve writes it beside the
// stage's solution and the build ships it). One made for another version of the stage is not
// walked: the ghost would lead the player astray, so it says how to remake it instead.
#include "game/stage/trajectory.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <string>
#include <vector>

namespace gloam {

class AnimationClip;
class ComponentRegistry;
class GameObject;
class SpriteRenderer;

class CHintGhost : public Component {
public:
    /// Game seconds the ghost takes to appear where the stretch begins, and to fade where it ends.
    float fFadeInTime = 0.5f;
    float fFadeOutTime = 1.0f;
    /// Its opacity while it walks.
    float fAlpha = 0.45f;

    void awake() override;
    void update() override;

    /// Whether a way exists for this stage (its file, not yet read, counts).
    bool available() const { return (hasFile_ && !failed_) || loaded_; }
    /// Reads and checks the stage's way the first time a hint needs it; false (logged once)
    /// when there is none to walk.
    bool load();
    /// A way given directly (tests, tools); replaces any file's.
    void setWay(Trajectory way);
    const Trajectory& way() const { return way_; }

    /// Walks from where the solution passed post `post` (0: the start) up to its `count`-th key
    /// moment after it; false without a way.
    bool show(int post, int count);
    void hide();
    bool isShowing() const { return phase_ != Phase::Hidden; }
    /// The stretch being shown (meaningful while showing).
    Trajectory::Stretch stretch() const { return stretch_; }
    /// Game time along the way where the ghost stands now.
    double wayTime() const { return wayTime_; }
    /// Game seconds from a show to the ghost's fading half done: how long the camera watches it.
    float showDuration() const
    {
        return fFadeInTime + static_cast<float>(stretch_.to - stretch_.from) + fFadeOutTime * 0.5f;
    }

private:
    enum class Phase { Hidden, Appearing, Walking, Fading };

    void pose(const TrajectorySample& s, float stateTime);
    const AnimationClip* clipFor(int state) const;

    GameObject* silhouette_ = nullptr;
    SpriteRenderer* sprite_ = nullptr;
    /// The silhouette's pose in the template, restored before each walk.
    Vec3 restPosition_;
    Vec3 restScale_{1, 1, 1};
    /// The player's clip for each behaviour state, or null.
    std::vector<const AnimationClip*> clips_;
    Trajectory way_;
    std::string file_;
    bool hasFile_ = false;
    bool loaded_ = false;
    bool failed_ = false;

    Phase phase_ = Phase::Hidden;
    Trajectory::Stretch stretch_;
    /// Game seconds into the current phase.
    float phaseTime_ = 0;
    double wayTime_ = 0;
    int state_ = -1;
    float stateTime_ = 0;
};

void registerCHintGhost(ComponentRegistry& registry);

} // namespace gloam
