#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The glyph buttons of the enumerated parameters that faces show as a column (or a row) of segments, the
// Sample Player's playback selector and the tempo-sync switch on a module's first knob. They draw in panel
// units on the option rectangles that the hit tests use. Message thread.

/** True for the parameters drawn as glyph segments: the sequencers' and the Sequential Switch's direction,
    the Arpeggiator's direction, the Comb Resonator's polarity, the Envelope Follower's detector, the Ring
    Modulator's carrier and the Random module's motion. */
bool hasGlyphSegments (Kind kind, int param);

/** Option `option` of parameter `param`: its segment, lit when it is the rounded value, and its glyph. */
void paintChoiceSegments (juce::Graphics& g, const ModuleRecord& module, int param, int option, bool hovered,
                          bool pressed);

/** A horizontal arrow 20 long centred on `cx` at `y`, pointing right or left, its head a sub-path of its own. */
void addHorizontalArrow (juce::Path& path, float cx, float y, bool right);

/** A vertical arrow 16 long at `x` centred on `cy`, pointing up or down, its head a sub-path of its own. */
void addVerticalArrow (juce::Path& path, float x, float cy, bool up);

/** A segment's background in `area`, rounded on its outer side; returns the rectangle it drew. */
juce::Rectangle<float> paintSelectorSegment (juce::Graphics& g, juce::Rectangle<float> area, bool first,
                                             juce::Colour accent, bool enabled, bool selected, bool hovered,
                                             bool pressed);

/** Option `option` (0 "Once", 1 "Loop") of the Sample Player's playback selector. */
void paintSegmentedSelector (juce::Graphics& g, const ModuleRecord& module, int option, bool hovered,
                             bool pressed);

/** The tempo-sync switch over the top-right corner of the module's first knob, lit while sync is on. */
void paintSyncButton (juce::Graphics& g, const ModuleRecord& module, bool hovered, bool pressed);
} // namespace nodewharf
