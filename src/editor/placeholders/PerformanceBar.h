#pragma once

#include "editor/placeholders/PlaceholderPanel.h"
#include "engine/graph/EngineDisplayExchange.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace nodewharf
{
/** Stands in for the performance bar (on-screen keyboard and wheels) until it is built. Message thread. */
class PerformanceBar : public ui::PlaceholderPanel
{
public:
    PerformanceBar (juce::MidiKeyboardState&, EngineDisplayExchange&)
        : ui::PlaceholderPanel ("Keyboard and wheels")
    {
    }
};
} // namespace nodewharf
