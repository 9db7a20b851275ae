#pragma once

#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86_FP)
#include <xmmintrin.h>
#endif
#include <cstdint>

namespace vesk
{
// Switches on flush-to-zero and denormals-are-zero for its lifetime and restores
// the caller's floating-point modes when it ends. Decaying filters and ramps would
// otherwise run into denormals, which cost a hundred times a normal operation.
class FlushDenormals
{
public:
#if defined(__SSE__) || defined(_M_X64) || defined(_M_IX86_FP)
    FlushDenormals() : saved(_mm_getcsr()) { _mm_setcsr(saved | flushBits); }
    ~FlushDenormals() { _mm_setcsr(saved); }

    static constexpr unsigned flushBits = 0x8040u; // FTZ (bit 15) and DAZ (bit 6)

private:
    unsigned saved;
#elif defined(__aarch64__)
    FlushDenormals()
    {
        asm volatile("mrs %0, fpcr" : "=r"(saved));
        const std::uint64_t flushed = saved | (std::uint64_t(1) << 24);
        asm volatile("msr fpcr, %0" : : "r"(flushed));
    }
    ~FlushDenormals() { asm volatile("msr fpcr, %0" : : "r"(saved)); }

private:
    std::uint64_t saved;
#else
    FlushDenormals() = default;
#endif

public:
    FlushDenormals(const FlushDenormals&) = delete;
    FlushDenormals& operator=(const FlushDenormals&) = delete;
};
} // namespace vesk
