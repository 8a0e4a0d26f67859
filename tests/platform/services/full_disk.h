#pragma once
// Writes fail as on a full disk while one of these lives: no file of the process may grow past a
// few bytes, so a write stops part way with an error, and the signal that limit sends is
// ignored. It holds for root too.
#include <sys/resource.h>

#include <csignal>

namespace gloam::test {

class FullDisk {
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit small = previous_;
        small.rlim_cur = 8;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FullDisk() { free(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    /// Room again, before the end of the scope.
    void free()
    {
        if (freed_)
            return;
        freed_ = true;
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_ {};
    void (*previousHandler_)(int) = SIG_DFL;
    bool freed_ = false;
};

} // namespace gloam::test
