#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
// The kit needs a message manager (timers, repaints, DeletedAtShutdown).
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // JUCE installs its X error handlers only in a standalone application.
        // Without them, a native window under xvfb (no window manager, so no
        // WM_STATE atom) ends the process on the first property query.
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
} // namespace
