// The renderer's worker threads: every job of a run is done exactly once, whatever the number of
// threads, whether the run is waited for at once or started and finished later, and runs that
// follow one another closely never mix their jobs.
#include "platform/render/frame_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace gloam {
namespace {

TEST(FrameWorkers, EveryJobOfEveryRunIsDoneOnce)
{
    for (int threads : {1, 2, 5}) {
        FrameWorkers workers(threads);
        std::vector<std::atomic<int>> hits(97);
        for (int run = 0; run < 300; ++run) {
            int count = 1 + run % 97;
            auto job = [&](int i) { hits[static_cast<std::size_t>(i)].fetch_add(run + 1); };
            if (run % 3 == 0) {
                // Started, then finished after the caller did something else.
                workers.start(count, [](void* c, int i) { (*static_cast<decltype(job)*>(c))(i); }, &job);
                workers.finish();
            } else {
                workers.forEach(count, job);
            }
            // Each run adds its own number once to each of its jobs: a job run twice, skipped, or
            // done with the last run's job would leave another sum.
            for (int i = 0; i < 97; ++i) {
                int expected = i < count ? run + 1 : 0;
                ASSERT_EQ(hits[static_cast<std::size_t>(i)].exchange(0), expected)
                    << threads << " threads, run " << run << ", job " << i;
            }
        }
    }
}

} // namespace
} // namespace gloam
