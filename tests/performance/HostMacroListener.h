#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>
#include <vector>

namespace nodewharf::test
{
/** What the host hears of one macro parameter, and whether it heard it while the processor lock was held. */
struct HostMacroListener : juce::AudioProcessorListener
{
    HostMacroListener (juce::CriticalSection& lockToWatch, int hostIndex)
        : processorLock (lockToWatch)
        , index (hostIndex)
    {
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameter, float value) override
    {
        if (parameter != index)
            return;
        values.push_back (value);
        // The lock is recursive: only another thread can tell whether this one holds it.
        std::thread probe (
            [this]
            {
                if (processorLock.tryEnter())
                    processorLock.exit();
                else
                    toldUnderLock = true;
            });
        probe.join();
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameter) override
    {
        begins += parameter == index ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameter) override
    {
        ends += parameter == index ? 1 : 0;
    }

    juce::CriticalSection& processorLock;
    const int index;
    std::vector<float> values;
    int begins = 0, ends = 0;
    bool toldUnderLock = false;
};
} // namespace nodewharf::test
