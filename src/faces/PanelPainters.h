#pragma once

#include "faces/model/SocketLayout.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The chrome of a module's panel around its face: the header button highlight and dice icon, the socket band
// with its dividers and captions, the jacks and the resize corner. Each draws from the geometry that the
// canvas hit-tests, in panel units. Message thread.

/** A header button's hover box in the low 24 bits of `rgb`: faint at rest, stronger while hovered, strongest
    while the module is bypassed. */
void fillHighlightBox (juce::Graphics& g, juce::Rectangle<float> box, juce::uint32 rgb, bool bypassed,
                       bool hovered);

/** The randomise icon centred on `centre` in the current colour: a rounded square with five dots. */
void paintDiceIcon (juce::Graphics& g, juce::Point<float> centre);

/** The socket band: the divider under the content, the divider between inputs and outputs, and the
    "INPUTS" and "OUTPUTS" captions, in the dark ink of the light instrument panels when `instrumentStyle`. */
void paintSocketPanel (juce::Graphics& g, const SocketLayout& layout, bool instrumentStyle);

/** The Snapshot Switch's divider and, once a snapshot is saved, its "TRIGGERS" caption. */
void paintTriggersCaption (juce::Graphics& g, const ModuleRecord& snapshotSwitch, bool instrumentStyle);

/** One jack centred on `centre` in the socket's colour, lit (inner ring and dot in the colour) or not, with a
    ring around it while highlighted. */
void paintSocketBase (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, bool highlighted,
                      bool lit);

/** The resize corner at the bottom right of the current size: two strokes, larger on the counted kinds. */
void paintResizeCorner (juce::Graphics& g, const ModuleRecord& module);
} // namespace nodewharf
