/*
 * Plays back a stretch of a recorded trajectory by moving a silhouette along it, posed from the
 * player's animation clips. awake() gathers the silhouette, the clips and the file path, and
 * load() reads and checks the file when a hint first needs it. show() picks the stretch and starts
 * the phases that update() steps through until the ghost is hidden again. Both place the figure
 * through pose(), which restarts the clip clock when the behaviour state changes.
 */
#include "game/stage/hint_ghost.h"

#include "game/helpers.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/scene_library.h"
#include "platform/data/scene_version.h"
#include "platform/data/schema.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace gloam {
namespace {

/// The player's model, whose clips pose the silhouette.
constexpr std::string_view kModelPath = "selka";

float clipTime(const AnimationClip& clip, float t)
{
    // A zero length would make fmod return NaN.
    if (clip.length <= 0)
        return 0;
    // At t = 5 in a clip of length 2, a looping clip is read at 1 and any other holds its end at
    // 2.
    return clip.wrap == WrapMode::Loop ? std::fmod(t, clip.length) : std::min(t, clip.length);
}

float& axisOf(Vec3& v, std::uint8_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

} // namespace

void CHintGhost::awake()
{
    silhouette_ = Etc::getChildGameObject(&gameObject(), "Silhouette");
    sprite_ = silhouette_ ? silhouette_->getComponent<SpriteRenderer>() : nullptr;
    if (silhouette_) {
        // Read before any clip has posed the model, because pose() overwrites these values and
        // show() has to return to them.
        restPosition_ = silhouette_->transform().localPosition();
        restScale_ = silhouette_->transform().localScale();
        silhouette_->setActive(false);
    }
    // The player's clips, by the behaviour state that plays them.
    clips_.assign(Trajectory::kStateCount, nullptr);
    // The stored pointers lead into the Animator's own states, so they hold only while that list
    // stays in place.
    if (GameObject* player = engine().find("Player"))
        if (auto* animator = player->getComponent<Animator>())
            for (const AnimatorState& s : animator->states)
                if (s.state >= 0 && s.state < Trajectory::kStateCount)
                    clips_[static_cast<std::size_t>(s.state)] = &s.clip;
    if (auto* library = engine().system<SceneLibrary>()) {
        file_ = library->assetsDir() + "/hints/" + engine().activeScene().name() + ".trajectory.json";
        // With an error code the check reports a bad path as false instead of throwing.
        std::error_code ec;
        hasFile_ = std::filesystem::is_regular_file(file_, ec);
    }
}

bool CHintGhost::load()
{
    if (loaded_)
        return true;
    if (failed_ || !hasFile_)
        return false;
    const std::string scene = engine().activeScene().name();
    Trajectory way;
    std::string error;
    // Set ahead of the checks so that each early return leaves it true; setWay() clears it on
    // success.
    failed_ = true; // said once; the stage plays on without hints
    if (!Trajectory::load(file_, way, error)) {
        log::warning("No hint for \"" + scene + "\": " + error);
        return false;
    }
    const auto* library = engine().system<SceneLibrary>();
    // Without a library this is empty, and a way that names any version is refused.
    const std::string now = library ? sceneVersion(*library, scene) : std::string();
    if (way.scene != scene || way.version != now) {
        log::warning("No hint for \"" + scene + "\": " + file_ + " was made for version " + way.version +
                     " of scene \"" + way.scene + "\", which has changed since (now " + now +
                     "); re-record it with: " + (way.madeBy.empty() ? "scripts/solve " + scene : way.madeBy));
        return false;
    }
    setWay(std::move(way));
    return true;
}

void CHintGhost::setWay(Trajectory way)
{
    way_ = std::move(way);
    loaded_ = !way_.samples.empty();
    failed_ = false;
}

bool CHintGhost::show(int post, int count)
{
    if (!load())
        return false;
    const std::optional<Trajectory::Stretch> s = way_.stretchFrom(post, count);
    if (!s || !silhouette_)
        return false;
    // No walk state has changed before this point, so a refused call leaves a walk in progress as
    // it was.
    stretch_ = *s;
    phase_ = Phase::Appearing;
    phaseTime_ = 0;
    wayTime_ = stretch_.from;
    // Makes pose() see a change of state and restart the clip clock, even if the last walk ended
    // in the same state.
    state_ = -1;
    silhouette_->transform().setLocalPosition(restPosition_);
    silhouette_->transform().setLocalScale(restScale_);
    silhouette_->setActive(true);
    pose(way_.at(wayTime_), 0);
    if (sprite_)
        sprite_->color.a = 0;
    return true;
}

void CHintGhost::hide()
{
    // The way stays loaded, so the next show() does not read the file again.
    phase_ = Phase::Hidden;
    if (silhouette_)
        silhouette_->setActive(false);
}

void CHintGhost::update()
{
    if (phase_ == Phase::Hidden)
        return;
    const float dt = engine().time().deltaTime();
    phaseTime_ += dt;
    float alpha = fAlpha;
    switch (phase_) {
    case Phase::Appearing:
        // The floor avoids dividing by zero when the fade time is 0. With the defaults, 0.25 s in
        // gives 0.45 × 0.5 = 0.225.
        alpha = fAlpha * std::min(phaseTime_ / std::max(fFadeInTime, 1e-3f), 1.0f);
        if (phaseTime_ >= fFadeInTime) {
            phase_ = Phase::Walking;
            phaseTime_ = 0;
        }
        break;
    case Phase::Walking:
        // Clamped so that a long frame cannot pass the end: for a stretch from 12 to 15, 3.2 s in
        // gives 15 and starts the fade.
        wayTime_ = std::min(stretch_.from + phaseTime_, stretch_.to);
        // The clip clock advances only here, so the figure holds its pose through both fades.
        stateTime_ += dt;
        if (wayTime_ >= stretch_.to) {
            phase_ = Phase::Fading;
            phaseTime_ = 0;
        }
        break;
    case Phase::Fading:
        alpha = fAlpha * std::max(1.0f - phaseTime_ / std::max(fFadeOutTime, 1e-3f), 0.0f);
        if (phaseTime_ >= fFadeOutTime) {
            hide();
            return;
        }
        break;
    case Phase::Hidden:
        break;
    }
    pose(way_.at(wayTime_), stateTime_);
    if (sprite_)
        sprite_->color.a = alpha;
}

void CHintGhost::pose(const TrajectorySample& s, float stateTime)
{
    if (s.state != state_) {
        state_ = s.state;
        stateTime_ = 0;
        // The parameter is a copy made before the reset; left alone, it would start the new clip
        // at the old one's time.
        stateTime = 0;
    }
    Vec3 at = transform().position();
    // Only x and y come from the way; the ghost keeps its own depth.
    transform().setPosition({s.x, s.y, at.z});
    if (!silhouette_)
        return;
    Transform& model = silhouette_->transform();
    model.setLocalEulerAngles({0, s.right ? 90.0f : -90.0f, 0});
    const AnimationClip* clip = clipFor(s.state);
    if (!clip)
        return;
    const float t = clipTime(*clip, stateTime);
    // Starting from the current values lets an axis without a curve keep what it had.
    Vec3 position = model.localPosition();
    Vec3 scale = model.localScale();
    for (const AnimationCurve& curve : clip->curves) {
        if (curve.path != kModelPath)
            continue;
        const float v = curve.evaluate(t);
        if (curve.channel == AnimationCurve::Channel::LocalPosition)
            axisOf(position, curve.axis) = v;
        else if (curve.channel == AnimationCurve::Channel::LocalScale)
            axisOf(scale, curve.axis) = v;
    }
    model.setLocalPosition(position);
    model.setLocalScale(scale);
}

const AnimationClip* CHintGhost::clipFor(int state) const
{
    // A state outside the table gives null, and pose() then moves and turns the figure without
    // animating it.
    return state >= 0 && state < static_cast<int>(clips_.size()) ? clips_[static_cast<std::size_t>(state)] : nullptr;
}

void registerCHintGhost(ComponentRegistry& registry)
{
    registry.add(Schema<CHintGhost>("CHintGhost")
                     .field("fFadeInTime", &CHintGhost::fFadeInTime, Range::between(0, 10))
                     .field("fFadeOutTime", &CHintGhost::fFadeOutTime, Range::between(0, 10))
                     .field("fAlpha", &CHintGhost::fAlpha, Range::between(0, 1)));
}

} // namespace gloam
