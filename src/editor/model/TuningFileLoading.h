#pragma once

#include "assets/TuningSettings.h"

#include <juce_core/juce_core.h>

/** Reading a chosen Scala scale or keyboard mapping into a patch's tuning. Headless; message thread. */
namespace nodewharf::ui
{
/** The largest tuning file read, in bytes. */
constexpr int maxTuningFileBytes = 1048576;

/** Reads the local file `url` names into `settings` (switching to Scala tuning) and checks the result with
    the tuning builder; with `import`, a scale is also copied into `scalaFolder` and named after the copy.
    Only local files are read, and names are the file's own, without URL escapes. Returns an error text,
    empty on success; on an error `settings` is unchanged. The caller applies the settings to the patch. */
juce::String prepareTuningFile (const juce::URL& url, bool import, const juce::File& scalaFolder,
                                TuningSettings& settings);
} // namespace nodewharf::ui
