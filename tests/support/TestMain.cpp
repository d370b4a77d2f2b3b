#include "framework/platform/SpecialFolders.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Every test process gets data and configuration folders of its own, so no test reads or writes the real
    // home folder.
    const auto folders = juce::File::createTempFile ("nodewharf-test");
    folders.getChildFile ("user").createDirectory();
    folders.getChildFile ("shared").createDirectory();
    folders.getChildFile ("config").createDirectory();
    setenv (torvel::userDataFolderVariable, folders.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
    setenv (torvel::sharedDataFolderVariable, folders.getChildFile ("shared").getFullPathName().toRawUTF8(), 1);
    setenv (torvel::userConfigFolderVariable, folders.getChildFile ("config").getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        // A message manager for the tests that post to the message thread; it needs no display.
        juce::ScopedJuceInitialiser_GUI juceRuntime;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    folders.deleteRecursively();
    return result;
}
