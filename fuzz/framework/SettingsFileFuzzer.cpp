#include "ReaderFeeds.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

// Fuzzes the readers of the settings file, the plug-in list and the favourites file.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The plug-in list announces its changes through the message manager; it lives until the process ends.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! nodewharf::test::feedSettingsFile (data, size))
        std::abort();
    return 0;
}
