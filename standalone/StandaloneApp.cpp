// The Standalone program: the framework's own Standalone window and player, but
// started only in an environment the framework can read safely, and over settings
// read through the untrusted-file checks. Compiled into the Standalone alone.
#include "SettingsStore.h"
#include "StartChecks.h"
#include "SupportFiles.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <cstdio>

namespace reso::standalone
{
namespace
{
class StandaloneApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // main() has refused to start without a home, so there is one.
        settings = std::make_unique<SettingsStore> (SettingsStore::defaultFile (*dravik::userHome()));
        const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        window = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background, settings.get(), false);
        window->setVisible (true);

        // The values the window writes when it goes, as they stand before anyone
        // changes anything: quitting with just these must leave the file alone.
        window->pluginHolder->savePluginState();
        window->pluginHolder->saveAudioDeviceState();
        settings->setValue ("windowX", window->getX());
        settings->setValue ("windowY", window->getY());
        settings->markUnchanged();
    }

    void shutdown() override
    {
        // Every way out keeps the plug-in's state, not only the close button.
        if (window != nullptr)
            window->pluginHolder->savePluginState();
        window = nullptr;
        if (settings != nullptr)
            settings->saveIfChanged();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    // Outlives the window, which writes to it as it goes.
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
} // namespace
} // namespace reso::standalone

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new reso::standalone::StandaloneApp();
}

int main (int argc, char* argv[])
{
    // Before any of the framework runs: it reads all of these unchecked.
    if (const auto problem = reso::standalone::startProblem (argc, argv))
    {
        std::fprintf (stderr, "%s\n", problem->c_str());
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
