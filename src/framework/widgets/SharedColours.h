#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvel
{
/** Frames of the editor's draggable dialogs and workspace panels. */
inline const juce::Colour dialogFrameColour { 0xa860656d };
/** Outline of the settings side panel and of its rows. */
inline const juce::Colour panelLineColour { 0x1cffffff };
/** Row labels and pressed header-button symbols of the settings side panel. */
inline const juce::Colour panelTextColour { 0xdbffffff };
/** The side panel's scroll-bar thumb, row values and chevrons, header-button symbols at rest. */
inline const juce::Colour panelDimTextColour { 0x7affffff };
/** The side panel's switch track when on, ticks and focus marks. */
inline const juce::Colour accentColour { 0xeb62bfdc };
/** Hover and pressed overlay of the side panel's rows and header buttons. */
inline const juce::Colour accentHighlightColour { 0x3862bfdc };
/** The dimming fill behind the settings side panel. */
inline const juce::Colour panelBackdropColour { 0xb8000000 };
} // namespace torvel
