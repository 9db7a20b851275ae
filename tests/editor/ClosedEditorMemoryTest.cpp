#include "EditorFixture.h"
#include "WaitWithoutMessages.h"

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator stands in for malloc's; its runtime keeps the count.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
// Bytes the allocator has handed out and not had back, in every arena.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The editor on the desktop, opened and closed over and over, each time as its
// OpenGL context has just been created and before it draws its first frame:
// the render thread then waits for the message thread, which closes the window.
class ClosedEditorMemory : public kirne::test::EditorFixture
{
protected:
    // False when the context was never created.
    bool openAndClose()
    {
        auto& e = openEditor();
        e.setSize (1000, 560);
        e.addToDesktop (0);
        e.setVisible (true);
        auto& view = *e.view;
        const bool created = view.renderer != nullptr
                             && kirne::test::waitWithoutMessages ([&view] { return view.renderer->ready() || view.renderer->failed(); });
        closeEditor();
        pump (20);
        return created;
    }
};

TEST_F (ClosedEditorMemory, AnEditorClosedBeforeItsFirstFrameGivesItsContextBack)
{
    constexpr int warmUp = 3, cycles = 10;
    constexpr size_t boundPerCycle = 512 * 1024;
    for (int i = 0; i < warmUp; ++i)
        ASSERT_TRUE (openAndClose()) << "warm-up " << i;

    const auto before = heapInUse();
    for (int i = 0; i < cycles; ++i)
        ASSERT_TRUE (openAndClose()) << i;
    const auto after = heapInUse();

    const auto grown = after > before ? after - before : 0;
    EXPECT_LT (grown / cycles, boundPerCycle) << "the heap grew by " << grown / 1024 << " KB over " << cycles
                                              << " editors closed before their first frame";
}
} // namespace
