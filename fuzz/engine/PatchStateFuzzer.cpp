#include "ReaderFeeds.h"

#include "framework/platform/SpecialFolders.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

// Fuzzes the patch reader with patch texts and the processor's state restore with host state bytes.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The processor reads and writes settings and copies tunings: into folders of this run, never the user's.
    struct RunFolders
    {
        const juce::File root = juce::File::createTempFile ("nodewharf-fuzz");
        ~RunFolders() { root.deleteRecursively(); }
    };
    static const RunFolders folders;
    for (const auto* variable : { torvel::userDataFolderVariable, torvel::sharedDataFolderVariable,
                                  torvel::userConfigFolderVariable })
    {
        const auto folder = folders.root.getChildFile (variable);
        folder.createDirectory();
        setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    }
    // The processor's timers and asynchronous updates need a message manager; it lives until the process ends.
    static const auto* const juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRuntime);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! nodewharf::test::feedPatchState (data, size))
        std::abort();
    return 0;
}
