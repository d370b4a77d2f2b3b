#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
// Pictures of the signal a source makes, as paths in the caller's coordinates: the periodic waves of the
// oscillators and LFOs, the Noise module's value-noise line, the Complex Oscillator's folded wave and the
// All-Pass Filter's nine lines. Each sizes its work by the drawn width (at least 128 samples, at most two per
// physical pixel) and splits every straight join into pieces of at most 4 units of vertical travel. Pure;
// any thread; each allocates its path.

/** The shape evaluator of the periodic waves. */
struct LfoShape
{
    /** Shapes; any other value draws a sine. */
    enum Shape
    {
        sine = 0,
        triangle = 1,
        saw = 2,
        square = 3
    };

    int shape = sine;
    /** The square's high fraction. */
    float pulseWidth = 0.5f;
    float amount = 1.0f;
    float offset = 0.0f;

    /** The raw wave at a phase within the cycle (0..1) times `amount` plus `offset`, limited to -1..1. */
    float evaluate (float phase) const;
};

/** `cycles` cycles of a shape across the area, starting at `phase` (in cycles); a value of 1 lies
    `verticalScale` of the height above the centre line. `detail` is the physical pixels per unit. Straight
    runs of the piecewise-linear shapes are drawn from their ends only. */
juce::Path buildLfoWavePath (juce::Rectangle<float> area, int shape, int cycles, float pulseWidth,
                             float phase, float amount, float verticalScale, float offset, float detail);

/** The Noise module's line: four octaves of seeded value noise weighted by the colour (0 white, 1 pink,
    2 brown; limited), scrolled by `phase` (whole cycles repeat). */
juce::Path buildRandomWavePath (juce::Rectangle<float> area, int colourIndex, float amplitude, float phase,
                                float detail);

/** The Complex Oscillator's static fold: slope 1 up to 1, folded back at 1, 3, 4.99, 6.8 and 9.1. */
double wavefolderTransfer (double x);

/** One cycle of the Complex Oscillator's wave for its fold, symmetry and order, scaled to fill the area's
    height. */
juce::Path buildComplexOscillatorWavePath (juce::Rectangle<float> area, float fold, float symmetry,
                                           float order);

/** The All-Pass Filter display's nine lines, bent by a wave packet at `timePosition` (0..1) whose size and
    phase follow `coefficient`. */
std::array<juce::Path, 9> buildAllPassLines (juce::Rectangle<float> area, float timePosition,
                                             float coefficient);
} // namespace nodewharf
