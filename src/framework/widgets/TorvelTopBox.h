#pragma once

#include "framework/lookandfeel/TorvelPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvel
{
/** The plain rounded box the top bar draws behind a group of its controls, which are its siblings. It
    ignores the mouse, for its children too. Message thread. */
class TorvelTopBox : public juce::Component
{
public:
    TorvelTopBox();

    /** Fills (1, 1, w - 2, h - 3), then outlines (1, 1, w - 2, h - 2) in the edge colour and (1, 1, w - 2,
        h - 3) in the outline colour, so the edge shows as a faint line under the outline. */
    void paint (juce::Graphics&) override;

    float cornerSize = 3.0f;
    juce::Colour fillColour { topBoxFill };
    juce::Colour outlineColour { juce::Colours::black };
    juce::Colour edgeColour { topBoxEdge };
};
} // namespace torvel
