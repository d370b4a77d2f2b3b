#pragma once

#include "faces/FaceContext.h"
#include "faces/KindFace.h"

#include <array>
#include <cmath>

namespace nodewharf
{
// The faces that picture the signal a source makes: the oscillator and LFO waves at their live phase, the
// Noise module's line, the All-Pass Filter's bent lines and the Complex Oscillator's folded wave. Message thread.

namespace waveFaces
{
extern const KindFace oscillator;
extern const KindFace lfo;
extern const KindFace noise;
extern const KindFace simpleOscillator;
extern const KindFace allPassFilter;
extern const KindFace complexOscillator;
} // namespace waveFaces

/** The Complex Oscillator's wave as last built. */
struct ComplexOscillatorFaceCache
{
    std::array<float, 3> cachedTriple { NAN, NAN, NAN };
    juce::Rectangle<float> cachedArea;
    juce::Path wavePath, fillPath, strokePath;
    /** 0 forces a new stroke. */
    float cachedScale = 0.0f;
};

/** All three pairs equal; a NaN makes them unequal. */
bool vec3Equals (const std::array<float, 3>& a, const std::array<float, 3>& b);

/** The Complex Oscillator's face: one cycle of its wave for `triple` (fold, symmetry, order), filled towards
    the centre line. */
void paintComplexOscillatorFace (ComplexOscillatorFaceCache& cache, juce::Graphics& g,
                                 juce::Rectangle<float> area, const std::array<float, 3>& triple,
                                 juce::Colour colour);

/** The Noise face in the area: the noise line of the colour over a fading fill, with a soft glow. */
void paintNoiseFace (juce::Graphics& g, juce::Rectangle<float> area, int colourIndex, float amplitude,
                     float phase);

/** The All-Pass display: nine lines bent by a packet at `timePosition` (0..1), the middle one filled. */
void paintAllPassDisplay (juce::Graphics& g, juce::Rectangle<float> area, float timePosition,
                          float coefficient, juce::Colour colour);

/** The Oscillator's face: two cycles of its wave at its live phase. */
void paintOscillatorFace (juce::Graphics& g, const FaceContext& face);

/** The LFO's face: two cycles of its wave with its amount and offset. */
void paintLfoFace (juce::Graphics& g, const FaceContext& face);

/** The Simple Oscillator's face: rows "SIN", "TRI", "SAW", "SQR", each two cycles of its wave from
    `phase`. */
void paintSimpleOscillatorFace (juce::Graphics& g, juce::Rectangle<float> area, float phase,
                                juce::Colour colour);

/** The Simple Oscillator module's face at its live phase. */
void paintSimpleOscillatorBody (juce::Graphics& g, const FaceContext& face);

/** The Noise module's face. */
void paintNoiseModuleFace (juce::Graphics& g, const FaceContext& face);

/** The All-Pass Filter's face. */
void paintAllPassFace (juce::Graphics& g, const FaceContext& face);
} // namespace nodewharf
