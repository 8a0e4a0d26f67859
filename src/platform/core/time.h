#pragma once
// Game time (scaled, frozen at time scale 0) and real time (never scaled).

namespace gloam {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 0.333f;

    /// Scaled seconds of this frame, or the fixed step while a physics step runs.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    /// Game time since start in seconds.
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the engine.
    void beginFrame(double realDt)
    {
        if (realDt < 0)
            realDt = 0;
        unscaledDeltaTime_ = static_cast<float>(realDt);
        realtime_ += realDt;
        double capped = realDt > kMaximumDeltaTime ? kMaximumDeltaTime : realDt;
        deltaTime_ = static_cast<float>(capped * timeScale_);
        time_ += capped * timeScale_;
        ++frameCount_;
    }
    /// Advances the fixed clock by one step when one is due; the engine loops on it each frame.
    bool nextFixedStep()
    {
        if (fixedTime_ + kFixedDeltaTime > time_ + 1e-9)
            return false;
        fixedTime_ += kFixedDeltaTime;
        return true;
    }
    void setInFixedStep(bool in) { inFixedStep_ = in; }

private:
    double time_ = 0;
    double fixedTime_ = 0;
    double realtime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
    long frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace gloam
