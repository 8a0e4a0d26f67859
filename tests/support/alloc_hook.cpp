/*
 * Replaces the global operator new and delete with malloc and free, counting allocations on
 * threads that have switched counting on. The count and switch belong to the thread, not to an
 * AllocationCounter, so counters on one thread share them and a second start() wipes the first's
 * count.
 */
#include "support/alloc_hook.h"

#include <cstdlib>
#include <new>

namespace {

thread_local long tCount = 0;
thread_local bool tCounting = false;

void* allocate(std::size_t n)
{
    if (tCounting)
        ++tCount;
    // malloc(0) may return null, which operator new would take for exhausted memory and throw.
    return std::malloc(n ? n : 1);
}

} // namespace

namespace gloam::test {

void AllocationCounter::start()
{
    tCount = 0;
    tCounting = true;
}

long AllocationCounter::stop()
{
    tCounting = false;
    // The count stays readable through count() until the next start().
    return tCount;
}

long AllocationCounter::count() const { return tCount; }

} // namespace gloam::test

void* operator new(std::size_t n)
{
    if (void* p = allocate(n))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t n)
{
    if (void* p = allocate(n))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
