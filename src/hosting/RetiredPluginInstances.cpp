#include "hosting/RetiredPluginInstances.h"

#include "hosting/HostNativeWindows.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace nodewharf
{
namespace
{
bool onMessageThread()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

/** Deletes `instances` with the program's X error handler in place before and after: a plug-in may have set
    its own, and its library can be unloaded with its instance. */
void deleteInstances (std::vector<std::unique_ptr<juce::AudioPluginInstance>>& instances)
{
    if (instances.empty())
        return;
    hostNative::restoreProgramErrorHandler();
    instances.clear();
    hostNative::restoreProgramErrorHandler();
}

/** The VST3 instances waiting for a new round of the message loop. A pipe of its own, written whenever
    instances wait, makes the loop call back at the start of the next round; an instance goes at the second
    call after it came, which lies in a later round than the one that handed it over. */
class RetiredInstances : public juce::DeletedAtShutdown
{
public:
    static RetiredInstances* get()
    {
        if (current == nullptr)
        {
            auto made = std::make_unique<RetiredInstances>();
            if (made->wakeRead < 0)
                return nullptr;
            current = made.release();
        }
        return current;
    }

    RetiredInstances()
    {
        int ends[2];
        if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        wakeRead = ends[0];
        wakeWrite = ends[1];
        juce::LinuxEventLoop::registerFdCallback (wakeRead, [this] (int) { roundBegan(); });
    }

    ~RetiredInstances() override
    {
        if (current == this)
            current = nullptr;
        if (wakeRead < 0)
            return;
        juce::LinuxEventLoop::unregisterFdCallback (wakeRead);
        ::close (wakeRead);
        ::close (wakeWrite);
        // JUCE is shutting down: no round runs any more, and the modules are still loaded.
        deleteInstances (due);
        deleteInstances (waiting);
    }

    void add (std::unique_ptr<juce::AudioPluginInstance> instance)
    {
        waiting.push_back (std::move (instance));
        wake();
    }

private:
    void wake()
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (wakeWrite, &byte, 1);
    }

    void roundBegan()
    {
        char bytes[64];
        while (::read (wakeRead, bytes, sizeof (bytes)) > 0)
        {
        }
        // Deleting may hand over more; those wait for the next call.
        auto going = std::exchange (due, std::move (waiting));
        waiting.clear();
        deleteInstances (going);
        if (! due.empty())
            wake();
    }

    static inline RetiredInstances* current = nullptr;
    int wakeRead = -1, wakeWrite = -1;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> waiting, due;
};
} // namespace

void retirePluginInstance (std::unique_ptr<juce::AudioPluginInstance> instance)
{
    if (instance == nullptr)
        return;
    if (onMessageThread() && instance->getPluginDescription().pluginFormatName == "VST3")
        if (auto* retired = RetiredInstances::get())
        {
            retired->add (std::move (instance));
            return;
        }
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> going;
    going.push_back (std::move (instance));
    deleteInstances (going);
}

void PluginInstanceDeleter::operator() (juce::AudioPluginInstance* instance) const
{
    if (instance == nullptr)
        return;
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager != nullptr && ! manager->isThisTheMessageThread()
        && juce::MessageManager::callAsync (
            [instance] { retirePluginInstance (std::unique_ptr<juce::AudioPluginInstance> (instance)); }))
        return;
    retirePluginInstance (std::unique_ptr<juce::AudioPluginInstance> (instance));
}
} // namespace nodewharf
