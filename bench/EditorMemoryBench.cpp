#include "PluginProcessor.h"
#include "RunLoopUntil.h"
#include "RureRuvodu.h"
#include "StockGLEditor.h"
#include "WaitWithoutMessages.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

// What the heap keeps after editors open in a real window, draw with OpenGL and
// close: the editor against a stock framework OpenGL component of the same size.
// Counters in MB: in_use is what malloc has handed out and not had back (all
// arenas, mapped blocks included), held what it has taken from the system,
// resident the process's resident set;
// _20 and _all after that many cycles, against the heap after one warm-up
// cycle; _deleted once every instance is gone, against the heap before the
// first was made (the driver's one-time set-up included); stalls_over_500ms and
// longest_stall_ms, how the message thread was held up meanwhile. Needs a
// display (xvfb-run).
namespace
{
constexpr int width = 1000, height = 560;

double megabytes (size_t bytes) { return (double) bytes / (1024.0 * 1024.0); }

// The process's resident set, from /proc/self/statm.
size_t residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return (size_t) resident * (size_t) ::sysconf (_SC_PAGESIZE);
}

struct Heap
{
    double inUse = 0.0, held = 0.0, resident = 0.0;

    static Heap now()
    {
        const auto info = ::mallinfo2();
        return { megabytes (info.uordblks + info.hblkhd), megabytes (info.arena + info.hblkhd), megabytes (residentBytes()) };
    }
};

// How long the message thread was held up between two ticks of a 100 Hz timer:
// the number of hold-ups over half a second, and the longest.
class StallWatch : private juce::Timer
{
public:
    StallWatch() { startTimer (10); }
    ~StallWatch() override { stopTimer(); }

    int stalls = 0;
    double longestMs = 0.0;

private:
    void timerCallback() override
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (last > 0.0)
        {
            longestMs = std::max (longestMs, now - last);
            stalls += now - last > 500.0 ? 1 : 0;
        }
        last = now;
    }

    double last = 0.0;
};

void useTemporaryHome()
{
    static const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                 .getChildFile ("kirne-bench-home-" + juce::Uuid().toString());
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

void show (juce::Component& c)
{
    c.addToDesktop (0);
    c.setVisible (true);
}

// One plug-in instance whose editor opens and closes.
struct Instance
{
    virtual ~Instance() = default;
    virtual void open() = 0;
    // True once the editor's OpenGL context is set up.
    virtual bool created() const = 0;
    // True once the editor draws through OpenGL.
    virtual bool drawing() const = 0;
    virtual void close() = 0;
};

struct KirneInstance : Instance
{
    void open() override
    {
        editor = std::make_unique<reso::RureRuvodu> (*processor);
        editor->setSize (width, height);
        show (*editor);
        ticks = editor->view->tickCount;
    }

    bool created() const override
    {
        const auto& view = *editor->view;
        return view.renderer != nullptr && (view.renderer->ready() || view.renderer->failed());
    }

    bool drawing() const override
    {
        const auto& view = *editor->view;
        return view.renderer != nullptr && view.renderer->ready() && view.tickCount >= ticks + 5;
    }

    void close() override { editor.reset(); }

    std::unique_ptr<reso::ViziVidudodiv> processor = std::make_unique<reso::ViziVidudodiv>();
    std::unique_ptr<reso::RureRuvodu> editor;
    std::uint64_t ticks = 0;
};

struct StockInstance : Instance
{
    void open() override
    {
        editor = std::make_unique<kirne::bench::StockGLEditor> (width, height);
        show (*editor);
    }

    bool created() const override { return editor->created; }
    bool drawing() const override { return editor->frames >= 5; }
    void close() override { editor.reset(); }

    std::unique_ptr<kirne::bench::StockGLEditor> editor;
};

template <typename Kind>
std::vector<std::unique_ptr<Instance>> makeInstances (int count)
{
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < count; ++i)
        instances.push_back (std::make_unique<Kind>());
    return instances;
}

// Opens every instance's editor, waits until each draws, closes them all. An
// early close comes as soon as each context is set up, before the render thread,
// which waits for the message thread to paint, draws the first frame.
bool cycle (std::vector<std::unique_ptr<Instance>>& instances, bool early)
{
    for (auto& instance : instances)
        instance->open();
    bool drew = true;
    for (auto& instance : instances)
        drew = (early ? kirne::test::waitWithoutMessages ([&instance] { return instance->created(); })
                      : kirne::test::runLoopUntil ([&instance] { return instance->drawing(); }))
               && drew;
    for (auto& instance : instances)
        instance->close();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return drew;
}

void setCounters (benchmark::State& state, const char* name, const Heap& base)
{
    const auto heap = Heap::now();
    state.counters[std::string ("in_use_") + name] = heap.inUse - base.inUse;
    state.counters[std::string ("held_") + name] = heap.held - base.held;
    state.counters[std::string ("resident_") + name] = heap.resident - base.resident;
}

template <typename Kind>
void EditorCycles (benchmark::State& state)
{
    useTemporaryHome();
    // The framework installs its X error handlers only for an application; a
    // window on a bare X server would otherwise end the process on BadAtom.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    const juce::ScopedJuceInitialiser_GUI gui;
    const int editors = (int) state.range (0);
    const int cycles = (int) state.range (1);
    const bool early = state.range (2) != 0;
    for (auto _ : state)
    {
        const auto start = Heap::now();
        auto instances = makeInstances<Kind> (editors);
        if (! cycle (instances, early))
            state.SkipWithError ("an editor did not draw");
        const auto base = Heap::now();
        const StallWatch watch;
        for (int i = 1; i <= cycles; ++i)
        {
            if (! cycle (instances, early))
                state.SkipWithError ("an editor did not draw");
            if (i == 20)
                setCounters (state, "20", base);
            if (i == cycles && cycles != 20)
                setCounters (state, "all", base);
        }
        // Closing before the first frame holds the message thread on purpose.
        if (! early)
        {
            state.counters["stalls_over_500ms"] = watch.stalls;
            state.counters["longest_stall_ms"] = watch.longestMs;
        }
        instances.clear();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        setCounters (state, "deleted", start);
    }
}
} // namespace

// Arguments: editors open at once, cycles, whether each closes before its first frame.
BENCHMARK_TEMPLATE (EditorCycles, KirneInstance)
    ->Args ({ 1, 200, 0 })->Args ({ 8, 20, 0 })->Args ({ 1, 20, 1 })->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK_TEMPLATE (EditorCycles, StockInstance)
    ->Args ({ 1, 200, 0 })->Args ({ 8, 20, 0 })->Args ({ 1, 20, 1 })->Iterations (1)->Unit (benchmark::kSecond);
