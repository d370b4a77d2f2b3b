#pragma once

#include "support/ScopedEnvironment.h"

#include <juce_core/juce_core.h>

/** PATH without the folders that hold a desktop chooser program (zenity, kdialog) while it lives: JUCE then
    shows its own chooser, which a test can answer. JUCE asks once per process, so it must come before the
    first chooser. */
struct WithoutDesktopChoosers
{
    WithoutDesktopChoosers()
    {
        juce::StringArray kept;
        for (const auto& folder :
             juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (! juce::File (folder).getChildFile ("zenity").exists()
                && ! juce::File (folder).getChildFile ("kdialog").exists())
                kept.add (folder);
        environment.set ("PATH", kept.joinIntoString (":").toRawUTF8());
    }

    ScopedEnvironment environment;
};
