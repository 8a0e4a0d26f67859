#pragma once
// Answers of the outside services, handed to the game on the main thread on a later frame (never
// inside the call that asked), at the start of the frame before the frame ticks.
#include <functional>
#include <vector>

namespace gloam {

class Engine;

class Deferred {
public:
    using Step = std::function<void()>;

    explicit Deferred(Engine& engine) : engine_(&engine) { }

    /// Runs in the next frame.
    void post(Step step) { postAfter(0, std::move(step)); }
    /// Runs in the first frame after at least `realSeconds` of real time have passed.
    void postAfter(double realSeconds, Step step);
    /// Runs what was posted before this frame and is due; steps posted meanwhile wait.
    void deliver();
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        long frame;
        double due;
        Step step;
    };
    Engine* engine_;
    std::vector<Entry> entries_;
    std::vector<Entry> running_;
};

} // namespace gloam
