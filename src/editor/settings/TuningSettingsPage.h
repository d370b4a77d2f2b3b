#pragma once

#include "assets/TuningSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace nodewharf::ui
{
/** What the tuning page shows, read once per build. */
struct TuningPageState
{
    TuningSettings tuning;
    bool mtsEspLocked = false;
    bool hasMtsEspMaster = false;
    /** What `listScalaFiles` found in the Scala folder. */
    std::vector<juce::File> scalaFiles;
};

/** What the tuning page's items do; the window fills these in. */
struct TuningPageActions
{
    /** Applies changed settings; the page drops the result. */
    std::function<void (TuningSettings)> apply;
    std::function<void()> toggleMtsEspLock;
    /** Loads a listed Scala file (without copying it) and shows a failure. */
    std::function<void (const juce::File&)> loadListedFile;
    std::function<void()> openScalaFolder;
    std::function<void()> chooseTuningFile;
};

/** Message thread; allocates. The "Tuning" page: the tuning source, the MTS-ESP lock and status, the
    reference pitch, the Scala folder's files and the import. */
juce::PopupMenu buildTuningPage (const TuningPageState& state, const TuningPageActions& actions);

/** Creates the Scala folder when missing and shows it selected in the file manager. Returns the error text
    when the folder cannot be created, else empty. */
juce::String openScalaFolder (const juce::File& scalaFolder);
} // namespace nodewharf::ui
