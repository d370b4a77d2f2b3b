#pragma once

#include "catalogue/Kind.h"

#include <cstdint>
#include <type_traits>

namespace nodewharf
{
// Kind families and small parameter conversions that the compile step, the render loop and the canvas ask of
// the signal processing. All pure; any thread; none allocates.

/** Quantizer, clock utility, logic comparator, sample & hold, sequential switch, MIDI range, MIDI transpose,
    signal math, rectifier and MIDI out (random notes is not one). */
bool isSignalToolKind (Kind kind);
/** MIDI range and random notes, whose note and velocity range settings the compile step reads. */
bool isMidiRangeFamilyKind (Kind kind);
/** Kick, snare, tinware and clapper. */
bool isPercussionKind (Kind kind);
/** Advanced mixer, CV mixer, XY mixer and advanced stereo mixer, which share a face group. */
bool isMixerFaceGroupKind (Kind kind);
/** Frequency shifter, pitch shifter, graphic EQ, parametric EQ and Brevo: the kinds that feed a spectrum
    display history. */
bool isSpectrumDisplayKind (Kind kind);
/** Decimator, diffuser, ring modulator and envelope follower: one render arm and one face. */
bool isSmallEffectGroupKind (Kind kind);
/** Inputs that take on the signal kind of the output feeding them: ports 0 and 1 of signal math and every
    port of the rectifier. */
bool isSignalInputOfMathOrRectifier (Kind kind, int inputPort);
/** Index of the kind's phase-modulation input, -1 when it has none. */
int phaseModInputIndexForKind (Kind kind);

/** Cassette tape type 0 Chrome, 1 Ferric, 2 Worn: the parameter rounded to nearest (ties to even) and
    limited to 0..2; NaN gives 0. */
int cassetteTapeType (float tapeParameter);
/** Frequency shift in Hz: knob + 1000 x control, limited to -5000..5000. */
float frequencyShiftHz (float knobHz, float control);
/** Pitch shift in semitones: knob + 12 x control, limited to -24..24. */
float semitonesFromKnobAndCv (float knobSemitones, float control);
/** Pitch shifter mode from its parameter: 0 Live, 1 Quality (from 0.5), 2 Balanced (from 1.5). */
int qualityModeFromParam (float modeParameter);
/** Most grain records a granular module publishes per display update: 24 at render quality 0, else 64. */
int displayPointCount (int renderQuality);

namespace detail
{
inline int cvInputOf (int input)
{
    return input;
}

template <typename Assignment, typename = std::enable_if_t<! std::is_arithmetic_v<Assignment>>>
int cvInputOf (const Assignment& assignment)
{
    return (int) assignment.input;
}
} // namespace detail

/** Bit n set for each CV input n in 0..7 that the Host module's CV map (hosted parameter id to CV input,
    given either as the index or as an assignment with an `input` member) assigns; other indices are
    ignored. Message thread (compile step); does not allocate. */
template <typename CvMap>
uint32_t hostCvInputMask (const CvMap& cvMap)
{
    uint32_t mask = 0;
    for (const auto& entry : cvMap)
    {
        const auto input = detail::cvInputOf (entry.second);
        if (input >= 0 && input < 8)
            mask |= 1u << input;
    }
    return mask;
}
} // namespace nodewharf
