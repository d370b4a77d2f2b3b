#pragma once

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The small painters many faces share: the fill under a curve, the glowing live dot, the note glyph and the
// toggle button that carries it, the segments of a row of choices, and the wavetable and hosted plug-in icons.
// They draw in the caller's coordinates and keep no state but the wavetable icon's paths. Message thread.

/** Fills the area between `curve` and the horizontal line at `baselineY` faintly in the colour (alpha 0x1A),
    then strokes the curve in the full colour, `strokeWidth` wide with curved joints and rounded ends. */
void fillUnderCurve (juce::Graphics& g, const juce::Path& curve, juce::Rectangle<float> area, float baselineY,
                     juce::Colour colour, float strokeWidth);

/** The live-position dot: a faint halo, a disc in the colour and a bright core. */
void paintGlowDot (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour);

/** An eighth note in the rectangle, with a faint shadow. */
void paintNoteGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

/** The round-cornered toggle of the tempo-sync switches, lit in the accent; it carries a note, or with
    `envelopeIcon` an attack-decay-sustain-release outline. */
void paintNoteButton (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, bool lit,
                      bool hovered, bool pressed, bool envelopeIcon);

/** The wavetable icon (a sine, a triangle and a square of growing strength), fitted and centred. */
void paintWavetableIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

/** The hosted plug-in icon at one unit per pixel from `topLeft`: a window with a knob and a plug. */
void paintHostIcon (juce::Graphics& g, juce::Point<float> topLeft, juce::Colour line, juce::Colour plugBody);

/** One segment of a row (`horizontal`) or column of segments, rounded only at the outer ends; `selected`
    0..1 fades it into the segment colour. */
void paintSegmentButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                         juce::Colour colour, bool horizontal, bool first, bool last, float selected,
                         bool hovered, bool pressed, bool enabled);
} // namespace nodewharf
