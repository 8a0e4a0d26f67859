#pragma once
// A few threads that stay for the renderer's life and share out a frame's independent jobs
// (bands of rows, pictures to paint) with the calling thread (detail of the render module).
// Handing out jobs allocates nothing, so a frame can use them every time.
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace gloam {

class FrameWorkers {
public:
    /// threads counts the caller; 0 picks from the cores there are (at most 4), and the
    /// environment's GLOAM_DRAW_THREADS, when set, overrides both.
    explicit FrameWorkers(int threads = 0);
    ~FrameWorkers();
    FrameWorkers(const FrameWorkers&) = delete;
    FrameWorkers& operator=(const FrameWorkers&) = delete;

    /// Threads that take part in run(), the caller's included.
    int threads() const { return static_cast<int>(pool_.size()) + 1; }

    /// Calls job(context, i) once for every i in [0, count), spread over the threads, and
    /// returns when all are done. Jobs must not call run().
    void run(int count, void (*job)(void* context, int index), void* context)
    {
        start(count, job, context);
        finish();
    }
    /// run() in two halves: the other threads set to work, the caller free for something else
    /// (context must stay valid) until finish() joins in and waits for the last job.
    void start(int count, void (*job)(void* context, int index), void* context);
    void finish();

    /// The same with a callable taking the index.
    template <class F>
    void forEach(int count, F& f)
    {
        run(count, [](void* c, int i) { (*static_cast<F*>(c))(i); }, &f);
    }

private:
    void work();
    void take(void (*job)(void*, int), void* context, int count);
    bool started_ = false;

    std::vector<std::thread> pool_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable settled_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    int busy_ = 0;
    void (*job_)(void*, int) = nullptr;
    void* context_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    std::atomic<int> done_{0};
};

} // namespace gloam
