#pragma once
// Clips by name with events: the clip player "Animation" and the state player "Animator", whose
// integer "State" picks the clip.
//
// A clip in a scene or template file:
//   {"name": "battery on", "length": 1.0, "wrap": "once",
//    "curves": [{"path": "", "property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}],
//    "events": [[0.9, "onBatteryPower"]]}
// - length: seconds; when left out, the time of the latest key or event.
// - wrap: "once" (default) plays to the end, samples the last frame and stops: the animated values
//   stay where the end left them and the clip no longer counts as playing; "loop" wraps; "clamp"
//   holds the last frame and keeps playing (and keeps writing it) until stopped.
// - path: the curve's target, "" for the clip's own object or "child/grandchild" below it.
// - property: localPosition.x/y/z, localEulerAngles.x/y/z (degrees), localScale.x/y/z,
//   color.r/g/b/a (of a ColorTarget component on the target), active (a step: above 0.5 is on),
//   material.NAME (a float of the target's MaterialTarget, such as "material._Cut").
// - keys: [time, value] in time order, linear between keys and flat beyond the ends.
// - events: [time, operation]; each calls that operation on every component of the clip's own
//   object whose schema offers it. Names are bound when the scene loads; an event no component
//   offers, a target that is missing or a property nothing can take is a load error. A curve's
//   target object must live as long as the clip's object: it is held, not looked up each frame.
//
// Playing: a started clip is sampled at time 0 at the next animation pass, then moves on by each
// frame's game time (frozen at time scale 0). The pass runs in AnimationSystem::postUpdate, after
// the frame ticks and due routines and before the late ticks; players register with it when
// enabled, so add it to the engine before scenes load (without one nothing is sampled). Each pass writes the curves first, then fires the events it passed
// over, in time order, each once per pass over the clip: an event at 0 fires when the clip starts,
// one at the length fires at the end (for a loop, once per loop), a long frame fires all it skips,
// and a frame that wraps a loop several times fires them once per wrap (at most 32 wraps). When an
// event plays another clip on the same player (or changes an animator's State, or disables the
// player), the old clip's remaining events of that frame are dropped.
#include "platform/core/component.h"
#include "platform/data/field_traits.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

class AnimationSystem;
class ColorTarget;
class MaterialTarget;

enum class WrapMode { Once, Loop, Clamp };

struct AnimationKey {
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    /// Target below the clip's object: "" itself, "child/grandchild" otherwise.
    std::string path;
    /// "localPosition.x", "color.a", "active", "material._Cut", ...
    std::string property;
    std::vector<AnimationKey> keys;

    /// The value at time t: linear between keys, flat beyond them; a step for "active".
    float evaluate(float t) const;

    // Bound to the scene by AnimationClip::bind.
    enum class Channel : std::uint8_t { None, LocalPosition, LocalEulerAngles, LocalScale, Color, Active, Material };
    Channel channel = Channel::None;
    std::uint8_t axis = 0;
    GameObject* target = nullptr;
    ColorTarget* colorTarget = nullptr;
    MaterialTarget* materialTarget = nullptr;
};

struct AnimationEvent {
    float time = 0;
    std::string operation;

    struct Call {
        Component* component = nullptr;
        void (*invoke)(Component&) = nullptr;
    };
    /// Every component of the clip's object that offers the operation, bound when the scene loads.
    std::vector<Call> calls;
};

class AnimationClip {
public:
    std::string name;
    /// Seconds.
    float length = 0;
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    /// Kept in time order.
    std::vector<AnimationEvent> events;

    /// Resolves curve targets and event operations against the clip's own object. Each problem
    /// is appended to errors as a sentence naming the clip; what cannot be bound stays idle.
    void bind(GameObject& owner, std::vector<std::string>& errors);
    bool boundTo(const GameObject& owner) const { return boundTo_ == &owner; }

    /// Writes every bound curve's value at time t.
    void sample(float t) const;
    /// Calls the event's bound operations; components removed since binding are skipped.
    void fire(const AnimationEvent& event) const;

private:
    GameObject* boundTo_ = nullptr;
};

/// Reads a clip and, once every component of the object exists, binds it to that object.
template <>
struct FieldTraits<AnimationClip> {
    static bool read(const nlohmann::ordered_json& j, AnimationClip& out, LoadContext& ctx);
};

class AnimationPlayer;

/// Where one player stands in its clip (detail of Animation and Animator).
class ClipPlayback {
public:
    /// Restarts from 0 at the next sample.
    void start(const AnimationClip& clip);
    void stop();
    bool playing() const { return playing_; }
    /// The clip playing, or nullptr.
    const AnimationClip* clip() const { return playing_ ? clip_ : nullptr; }
    /// Seconds into the current pass over the clip.
    float time() const { return static_cast<float>(time_); }
    float normalizedTime() const;
    /// Samples and fires events for dt more seconds (see the header comment for the rules).
    void advance(float dt, const AnimationPlayer& host);

private:
    /// Still the same pass: nothing restarted or stopped the clip and the host still plays it.
    bool current(const AnimationPlayer& host, std::uint32_t serial) const;
    /// Fires the events in (from, to], or [0, to] from the start; false when the pass was cut short.
    bool fireWindow(double from, double to, bool fromStart, const AnimationPlayer& host, std::uint32_t serial) const;

    const AnimationClip* clip_ = nullptr;
    double time_ = 0;
    bool playing_ = false;
    bool fresh_ = false; // started, time 0 not yet sampled
    std::uint32_t serial_ = 0; // changes on every start and stop
};

/// Base of the two players: registration with the AnimationSystem while enabled.
class AnimationPlayer : public Component {
public:
    /// One animation pass of dt seconds of game time (called by the AnimationSystem).
    virtual void sample(float dt) = 0;
    /// True while the host wants another clip than the one it is firing (an animator's State moved).
    virtual bool switchPending() const { return false; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    /// Binds a clip built in code (scene clips are bound at load); problems are logged.
    void bindIfNeeded(AnimationClip& clip);

private:
    friend class AnimationSystem;
    AnimationSystem* system_ = nullptr;
    long sampledFrame_ = -1;
};

/// The clip player: plays its clips by name.
class Animation : public AnimationPlayer {
public:
    std::vector<AnimationClip> clips;
    /// Name of the clip played at start and by playDefault(); "" for none.
    std::string defaultClip;
    /// Plays the default clip at start, unless something was played before.
    bool playAutomatically = true;

    void awake() override;
    void start() override;
    void sample(float dt) override;

    /// Stops the clip playing and starts the named one from 0; false (logged) for an unknown name.
    /// The clip list must not change once something plays: the player points into it.
    bool play(std::string_view name);
    void playDefault();
    void stop();
    bool isPlaying() const { return playback_.playing(); }
    bool isPlaying(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;
    /// The clip playing, or nullptr (also after a once clip has ended).
    const AnimationClip* currentClip() const { return playback_.clip(); }
    float time() const { return playback_.time(); }
    float normalizedTime() const { return playback_.normalizedTime(); }

private:
    ClipPlayback playback_;
    bool playedOnce_ = false;
};

struct AnimatorState {
    int state = 0;
    AnimationClip clip;
};

template <>
struct FieldTraits<AnimatorState> {
    static bool read(const nlohmann::ordered_json& j, AnimatorState& out, LoadContext& ctx);
};

/// The state player: the integer parameter "State" picks which state's clip plays.
class Animator : public AnimationPlayer {
public:
    std::vector<AnimatorState> states;
    /// The integer parameter that selects the state.
    std::string parameter = "State";

    void awake() override;
    void sample(float dt) override;
    bool switchPending() const override;

    /// A change of the selecting parameter starts its state's clip from 0 at the next sample; the
    /// same value again changes nothing, and a value without a state keeps the current clip.
    void setInteger(std::string_view name, int value);
    /// 0 for a parameter never set.
    int getInteger(std::string_view name) const;

    /// The state whose clip plays (or last played); -1 before any.
    int currentState() const { return hasState_ ? activeState_ : -1; }
    bool isPlaying() const { return playback_.playing(); }
    const AnimationClip* currentClip() const { return playback_.clip(); }
    float normalizedTime() const { return playback_.normalizedTime(); }

private:
    struct Parameter {
        std::string name;
        int value = 0;
    };
    const AnimatorState* findState(int value) const;
    const Parameter* findParameter(std::string_view name) const;

    std::vector<Parameter> parameters_;
    ClipPlayback playback_;
    int activeState_ = 0;
    bool hasState_ = false;
};

} // namespace gloam
