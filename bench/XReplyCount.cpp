#include "XReplyCount.h"

#include <atomic>
#include <dlfcn.h>
#include <thread>

namespace
{
std::atomic<long long> replies { 0 };
std::atomic<std::thread::id> counted {};

using Reply = int (*) (void*, void*, int, int);
} // namespace

// Xlib waits for every reply here, and calls it through its own symbol table, so
// this program's definition stands in for the library's and hands on to it.
extern "C" int _XReply (void* display, void* reply, int extra, int discard)
{
    // The library's own, asked of the library: the framework loads it itself.
    static const auto real = reinterpret_cast<Reply> (::dlsym (::dlopen ("libX11.so.6", RTLD_LAZY), "_XReply"));
    if (std::this_thread::get_id() == counted.load())
        ++replies;
    return real (display, reply, extra, discard);
}

namespace kirne::bench
{
void startCountingXReplies()
{
    counted = std::this_thread::get_id();
}

long long xRepliesSoFar()
{
    return replies.load();
}
} // namespace kirne::bench
