/*
 * Replaces the global new and delete so that heap allocations made through new are counted per
 * thread, and lets a scope report the count since it was constructed.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// One counter per thread, so no locking is needed and other threads' allocations stay out.
thread_local long allocations = 0;

void* allocate(std::size_t size)
{
    ++allocations;
    // malloc (0) may return null, which would look like a failure, so zero asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    // Running out of memory ends the process instead of throwing, so the nothrow forms do not
    // return null either.
    std::abort();
}

void* allocateAligned(std::size_t size, std::align_val_t align)
{
    ++allocations;
    void* p = nullptr;
    if (posix_memalign(&p, static_cast<std::size_t>(align), size == 0 ? 1 : size) == 0)
        return p;
    std::abort();
}
} // namespace

namespace kirne::test
{
long allocationsOnThisThread() { return allocations; }

AllocationScope::AllocationScope() : start(allocations) {}

long AllocationScope::count() const { return allocations - start; }
} // namespace kirne::test

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
// free takes blocks from both malloc and posix_memalign, so the aligned forms need nothing else.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
