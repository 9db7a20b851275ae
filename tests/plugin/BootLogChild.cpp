#include "BootLog.h"

#include <thread>

// A process that starts like a host building three processors at once.
int main()
{
    std::thread a (reso::writeBootOnce), b (reso::writeBootOnce), c (reso::writeBootOnce);
    a.join();
    b.join();
    c.join();
    return 0;
}
