#pragma once

namespace kirne::test
{
// Heap allocations made by the calling thread since it started. The test binary
// replaces the global operator new so that every allocation is counted.
long allocationsOnThisThread();

// Counts the calling thread's allocations from construction on.
class AllocationScope
{
public:
    AllocationScope();
    long count() const;

private:
    long start;
};
} // namespace kirne::test
