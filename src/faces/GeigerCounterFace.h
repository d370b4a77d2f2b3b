#pragma once

#include "document/ModuleRecord.h"
#include "faces/CachedFaceImage.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

/** The Geiger Counter's face: a yellow survey meter with its nameplate, a round count-rate meter whose dial is
    drawn once per process and whose needle is drawn into a per-module image only when it moves, the range
    readout, the click lamp, and knobs and switches of its own. Panel units; message thread. */
namespace nodewharf
{
/** The frames, the nameplate with "GEIGER" and its subtitle, and the four corner screws. */
void paintGeigerNameplate (juce::Graphics& g);

/** The subtitle's glyphs at the origin, laid out once. */
const juce::GlyphArrangement& buildGeigerSubtitleGlyphs();

/** A small slotted brass screw centred on (`x`, `y`). */
void paintGeigerScrew (juce::Graphics& g, float x, float y);

/** Strokes the arc at `radius` around the needle's pivot through the meter positions `from`..`to` (dial
    units). */
void strokeGeigerScaleArc (juce::Graphics& g, float radius, float from, float to, float thickness);

/** The whole dial in its 352-unit square. */
void renderGeigerDial (juce::Graphics& g);

/** The dial rendered at three times its size, once per process. */
const juce::Image& getGeigerDialImage();

/** The live meter in the display rectangle: dial, range multiplier, lamp and needle. `needle` is the module's
    needle image; none draws through a temporary one. */
void paintGeigerCounterPanel (juce::Graphics& g, const ModuleRecord& module,
                              const ModuleDisplaySnapshot& snapshot, bool live, CachedFaceImage* needle);

/** Control `n` with its caption: the three switches, or a knob with its value box and, while `modulated`, the
    dot at `displayValue`. */
void paintGeigerControl (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool modulated,
                         float displayValue);
} // namespace nodewharf
