/*
 * Holds the fixed colours for the performance view's drawing as inline constants, so the source
 * files that include it share one object per colour. The values are in ARGB order and all start
 * with ff, which makes them fully opaque; a painter that wants translucency has to derive its own
 * colour.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the performance view's panels, sides, labels and lights. */
namespace nodewharf::ui::elementPalette
{
// The kinds' default body, lamp and text colours.
inline const juce::Colour graphitePanel { 0xff343b44 };
inline const juce::Colour vintagePanel { 0xffd4c9ad };
inline const juce::Colour brushedPanel { 0xffaeb1b2 };
inline const juce::Colour modernPanel { 0xff272d35 };
inline const juce::Colour bakelitePanel { 0xff3e302b };
inline const juce::Colour plainGraphitePanel { 0xff42474c };
inline const juce::Colour plainIvoryPanel { 0xffded8c8 };
// This is a reference, not a second colour, so a change to brushedPanel changes both panels. Give
// it a value of its own if the two should differ.
inline const juce::Colour& plainMetalPanel = brushedPanel;
inline const juce::Colour plainBlackPanel { 0xff1c1e21 };
inline const juce::Colour walnutSide { 0xff754a30 };
inline const juce::Colour oakSide { 0xffb68a50 };
inline const juce::Colour mapleSide { 0xffd5b980 };
inline const juce::Colour rosewoodSide { 0xff723c35 };
inline const juce::Colour ebonySide { 0xff34302d };
inline const juce::Colour aluminiumSide { 0xffb1b8bc };
inline const juce::Colour blackMetalSide { 0xff383e45 };
inline const juce::Colour rubberSide { 0xff292b2d };
inline const juce::Colour roundLed { 0xff9ed39a };
inline const juce::Colour rectangularLed { 0xfff2ce7c };
inline const juce::Colour ledBar { 0xff77d9df };
inline const juce::Colour pilotLamp { 0xfff06f58 };
inline const juce::Colour labelText { 0xffece8df };
inline const juce::Colour labelPlate { 0xff1d232b };
// Slightly lighter than labelPlate in each channel, which keeps the edge visible against the
// plate.
inline const juce::Colour labelPlateOutline { 0xff343f4b };

// Panel details.
inline const juce::Colour vintageBorder { 0xff776b55 };
inline const juce::Colour bakeliteBorder { 0xffac8d63 };
inline const juce::Colour brightScrewHead { 0xffaaa9a3 };
inline const juce::Colour darkScrewHead { 0xff40464c };
inline const juce::Colour screwSlot { 0xff171b1e };

// Lights.
inline const juce::Colour unlitLens { 0xff111817 };
// The bezel colours come in light and dark pairs, so adjust both halves together to keep their
// contrast.
inline const juce::Colour lampBezelLight { 0xffc1b9a8 };
inline const juce::Colour lampBezelDark { 0xff4d4c48 };
inline const juce::Colour ledBezelLight { 0xff626a70 };
inline const juce::Colour ledBezelDark { 0xff151a1e };
inline const juce::Colour lightWell { 0xff080d0f };
} // namespace nodewharf::ui::elementPalette
