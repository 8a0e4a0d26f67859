#pragma once
// Counts heap allocations made on this thread between start and stop, through the replaced global
// operator new of alloc_hook.cpp. For checks that steady frames allocate nothing.

namespace gloam::test {

class AllocationCounter {
public:
    /// Resets the count and starts counting on this thread.
    void start();
    /// Stops counting; returns the allocations made since start.
    long stop();
    long count() const;
};

} // namespace gloam::test
