/*
 * Shares numbered jobs between a fixed pool and the calling thread. start() publishes a job under
 * the mutex and raises a generation number that wakes the pool. Pool threads and the caller, once
 * it reaches finish(), then draw indices from one atomic counter until it passes the count.
 * finish() returns when the completed jobs add up to that count.
 */
#include "platform/render/frame_workers.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace gloam {

namespace {

int chooseThreads(int asked)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)asked;
    return 1;
#else
    if (const char* env = std::getenv("GLOAM_DRAW_THREADS")) {
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        // The whole string has to be a number of at least 1: "6" gives 6 and "100" gives 64, while
        // "6x" or "0" falls through to the choices below.
        if (end != env && *end == '\0' && n >= 1)
            return static_cast<int>(std::min(n, 64L));
    }
    if (asked > 0)
        return asked;
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1.
    return std::clamp(cores, 1, 4);
#endif
}

} // namespace

FrameWorkers::FrameWorkers(int threads)
{
    int n = chooseThreads(threads);
    pool_.reserve(static_cast<std::size_t>(n - 1));
    for (int i = 1; i < n; ++i)
        pool_.emplace_back([this] { work(); });
}

FrameWorkers::~FrameWorkers()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : pool_)
        t.join();
}

void FrameWorkers::take(void (*job)(void*, int), void* context, int count)
{
    for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count; i = next_.fetch_add(1, std::memory_order_relaxed)) {
        job(context, i);
        // Only the thread completing the last job gets here. Holding the mutex keeps the
        // notification from slipping between finish()'s test and its sleep.
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
            std::lock_guard lock(mutex_);
            settled_.notify_all();
        }
    }
}

void FrameWorkers::start(int count, void (*job)(void*, int), void* context)
{
    std::unique_lock lock(mutex_);
    // A thread still leaving the last run could otherwise take an index of this one.
    settled_.wait(lock, [this] { return busy_ == 0; });
    job_ = job;
    context_ = context;
    count_ = std::max(count, 0);
    next_.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    started_ = true;
    if (pool_.empty() || count_ <= 1)
        return; // the caller does it all in finish()
    ++generation_;
    lock.unlock();
    wake_.notify_all();
}

void FrameWorkers::finish()
{
    if (!started_)
        return;
    started_ = false;
    int count = count_;
    take(job_, context_, count);
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == count; });
}

void FrameWorkers::work()
{
    std::uint64_t seen = 0;
    for (;;) {
        void (*job)(void*, int) = nullptr;
        void* context = nullptr;
        int count = 0;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            // A thread that wakes late skips missed generations and takes the newest job; if its
            // indices are used up, it runs nothing.
            seen = generation_;
            job = job_;
            context = context_;
            count = count_;
            ++busy_;
        }
        take(job, context, count);
        std::lock_guard lock(mutex_);
        if (--busy_ == 0)
            settled_.notify_all();
    }
}

} // namespace gloam
