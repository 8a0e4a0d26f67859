#pragma once
// Delayed routines: a callback that runs after some seconds of game time or at the end of the
// frame, on the main thread. A routine stopped before its wait ends never runs. Routines of a
// component stop when its object is deactivated or destroyed.
#include <cstdint>
#include <functional>
#include <vector>

namespace gloam {

class Component;

struct RoutineHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routines {
public:
    using Step = std::function<void()>;

    RoutineHandle waitSeconds(Component* owner, float gameSeconds, Step step);
    RoutineHandle waitEndOfFrame(Component* owner, Step step);
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool isPending(RoutineHandle handle) const;
    std::size_t pendingCount() const;

    // Driven by the engine.
    void setNow(double gameTime) { now_ = gameTime; }
    void runDue();
    void runEndOfFrame();
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::uint32_t id;
        Component* owner;
        double due; // game time; negative = end of frame
        Step step;
    };
    RoutineHandle add(Component* owner, double due, Step step);
    void run(bool endOfFrame);

    std::vector<Entry> entries_;
    double now_ = 0;
    std::uint32_t nextId_ = 1;
};

} // namespace gloam
