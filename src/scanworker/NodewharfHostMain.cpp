#include "scanworker/PluginScanWorker.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace nodewharf
{
/** NodewharfHost: a windowless worker that the scanning side starts, one process per pipe, to probe plug-in
    files and search folders for them, so that a plug-in that crashes or hangs takes only this process down.
    Exit code 1 when it cannot start; 0 when its pipe closes. */
class NodewharfHostApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "NodewharfHost"; }
    const juce::String getApplicationVersion() override { return "0.1.1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLineParameters) override
    {
        worker = createScanWorker (commandLineParameters);
        if (worker == nullptr)
        {
            setApplicationReturnValue (1);
            juce::MessageManager::callAsync ([] { quit(); });
        }
    }

    void shutdown() override { worker.reset(); }
    void anotherInstanceStarted (const juce::String&) override {}

private:
    std::unique_ptr<PluginScanWorker> worker;
};
} // namespace nodewharf

START_JUCE_APPLICATION (nodewharf::NodewharfHostApplication)
