#include "framework/platform/InstalledFolders.h"
#include "framework/platform/SpecialFolders.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
/** A display number beyond any X server's (its TCP port would pass 65535). */
constexpr auto noDisplay = ":65000";

/** Xlib's default error handler ends the process, and a bare X server lacks the window-manager atoms that
    JUCE's windows refer to. JUCE installs a forgiving handler only in a standalone program; a test that opens
    windows is a host, and installs one the same way. */
void forgiveXErrors()
{
    using Handler = int (*) (void*, void*);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto* setHandler = reinterpret_cast<Handler (*) (Handler)> (dlsym (x11, "XSetErrorHandler")))
            setHandler ([] (void*, void*) { return 0; });
}

/** A crash that shows only as "SEGFAULT" in CTest's log cannot be told from another; the stack tells where
    it was. The sanitizers report crashes themselves, with more. */
void printStackOnCrash()
{
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    juce::SystemStats::setApplicationCrashHandler (
        [] (void* signal)
        {
            std::fprintf (stderr, "\nCrashed on signal %d:\n%s\n", (int) (juce::pointer_sized_int) signal,
                          juce::SystemStats::getStackBacktrace().toRawUTF8());
            std::fflush (stderr);
        });
#endif
}
} // namespace

int main (int argc, char** argv)
{
    printStackOnCrash();

    // Every test process gets data and configuration folders of its own, so no test reads or writes the real
    // home folder.
    const auto folders = juce::File::createTempFile ("nodewharf-test");
    folders.getChildFile ("user").createDirectory();
    folders.getChildFile ("shared").createDirectory();
    folders.getChildFile ("config").createDirectory();
    folders.getChildFile ("factory").createDirectory();
    setenv (torvel::userDataFolderVariable, folders.getChildFile ("user").getFullPathName().toRawUTF8(), 1);
    setenv (torvel::sharedDataFolderVariable, folders.getChildFile ("shared").getFullPathName().toRawUTF8(),
            1);
    setenv (torvel::userConfigFolderVariable, folders.getChildFile ("config").getFullPathName().toRawUTF8(),
            1);
    // Nor does a processor find a factory bank unless a test gives it one: each starts with its edition's
    // own patch.
    setenv (torvel::factoryPresetsFolderVariable,
            folders.getChildFile ("factory").getFullPathName().toRawUTF8(), 1);

    // Tests that open windows draw on the virtual display that CTest started (scripts/virtual-display.sh),
    // never on the desktop of whoever runs them.
    if (const auto* displayFile = std::getenv ("NODEWHARF_DISPLAY_FILE"))
    {
        setenv ("DISPLAY", juce::File (displayFile).loadFileAsString().trim().toRawUTF8(), 1);
        forgiveXErrors();
    }
    else
    {
        // Without a display JUCE falls back to ":0", which is where the window tests' own virtual display
        // usually lands: a test that needs no display would then draw on it and die when it stops. A display
        // that never exists keeps such tests headless.
        setenv ("DISPLAY", noDisplay, 1);
    }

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
