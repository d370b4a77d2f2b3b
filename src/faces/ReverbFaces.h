#pragma once

#include "faces/KindFace.h"

#include <array>

namespace nodewharf
{
// The faces of the reverbs: the Resonator's material, the Spring Reverb's tank and the Hall Reverb's tail
// display, drawn from their settings and live values. Panel units; message thread.
namespace reverbFaces
{
extern const KindFace resonator;
extern const KindFace springReverb;
extern const KindFace hallReverb;
extern const KindFace diffuser;
extern const KindFace roomReverb;
} // namespace reverbFaces

/** What a Spring Reverb's face keeps between frames: the coil of one spring and each spring's stroke as
    last placed. The first paint builds it; it may be dropped at any time. Message thread. */
struct SpringFaceCache
{
    static constexpr int maxSprings = 6;
    juce::Path spring;
    std::array<juce::Path, maxSprings> strokes;
    /** The position and vertical scale each stroke was made for. */
    std::array<float, maxSprings> strokeX {}, strokeY {}, strokeScaleY {};
    std::array<bool, maxSprings> strokeValid {};
    float pixelScale = 0.0f;
    /** The geometry of `spring`: no coil has a negative length or count. */
    float length = -1.0f, amplitude = -1.0f;
    int coils = -1;
};

/** The area of the Spring Reverb's springs, between their anchors. */
juce::Rectangle<float> getSpringBounds (const ModuleRecord& module);

/** The Hall Reverb plays reversed: its direction switch, or a live reverse input above 0.5. `live` means the
    display data is live and the block belongs to the module. Pure. */
bool isHallReverbReversed (const ModuleRecord& module, const ModuleDisplaySnapshot& block, bool live,
                           uint32_t patchedInputs);

/** The level the Hall Reverb's display shows: the live mix input while live and patched, else its mix. */
float hallReverbLevel (const ModuleRecord& module, const ModuleDisplaySnapshot& block, bool live,
                       uint32_t patchedInputs);

/** The Hall Reverb's tail in `area`: a lens-shaped swell from its size, decay, damping, modulation,
    pre-delay and reverse time (mirrored in time when `reverse`), an inner damped copy, the centre line and a
    level marker at the left whose height shrinks as `level` (0..1) grows. */
void paintHallReverbDisplay (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                             const ModuleRecord& module, float level, bool reverse);
} // namespace nodewharf
