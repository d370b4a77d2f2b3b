#pragma once

#include "document/ModuleRecord.h"
#include "faces/KindFace.h"
#include "faces/model/DisplaySnapshot.h"

#include <juce_graphics/juce_graphics.h>

namespace nodewharf
{
// The small live pictures of the effects: the Tap Echo's taps, the Waveshaper's curve, the Phaser's stages,
// the Flanger's sweeps, the Resonator's material, and the traces or previews of the Decimator, Diffuser, Ring
// Modulator and Envelope Follower. `area` is the display's inner area; message thread.

/** The Waveshaper's curve as last stroked. */
struct EffectFaceCache
{
    juce::Rectangle<float> area;
    float drive = 0.0f, fold = 0.0f, shape = 0.0f;
    juce::Path glowOutline, lineOutline;
    float scale = 0.0f;
    bool valid = false;
};

/** Flanger, Resonator, Tap Echo, Waveshaper or, for any other kind, the Phaser picture. */
void paintEffectFace (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                      const ModuleDisplaySnapshot& snapshot, bool live, EffectFaceCache* cache);

/** Decimator, Diffuser, Ring Modulator (`carrierPatched`: its CARRIER input has a cable) and Envelope
    Follower. */
void paintSignalEffectFace (juce::Graphics& g, juce::Rectangle<float> area, const ModuleRecord& module,
                            const ModuleDisplaySnapshot& snapshot, bool live, bool carrierPatched);

/** The face of a kind that `paintEffectFace` draws, or with `signal` `paintSignalEffectFace`. */
KindFace makeEffectTraceFace (bool signal);

/** A line of recent values across a strip. */
struct TraceStrip
{
    juce::Graphics& g;
    juce::Rectangle<float> strip;

    /** 96 values, -1..1 about the strip's centre. */
    void paint (const std::array<float, 96>& values, juce::Colour colour) const;
    /** 48 values, about the centre when `bipolar`, else 0..1 up from the bottom. */
    void paintBipolar (const std::array<float, 48>& values, juce::Colour colour, bool bipolar) const;
};
} // namespace nodewharf
