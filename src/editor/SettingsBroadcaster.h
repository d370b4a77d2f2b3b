#pragma once

#include <juce_events/juce_events.h>

namespace nodewharf
{
/** The one broadcaster of the process for the settings every window follows (cable style, picker mode, patch
    label style). Whoever writes such a setting posts an asynchronous change message on it afterwards.
    Message thread. */
juce::ChangeBroadcaster& getSettingsBroadcaster();
} // namespace nodewharf
