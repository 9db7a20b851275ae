#include <dlfcn.h>

namespace
{
// Mesa unloads its driver when the last display closes, before LeakSanitizer
// looks; the driver's own blocks then show with unnamed frames that no
// suppression can match. Pinned, they carry the driver's name (tests/lsan.supp).
struct GLDriverPin
{
    GLDriverPin() { dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE); }
};

const GLDriverPin pin;
} // namespace
