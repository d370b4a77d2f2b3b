#pragma once

#include "document/ModuleRecord.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
// The 10-Band EQ's response and band handles: the peaking bells the graph draws, and the handle places that
// the face draws and the pointer takes, from the record's stored gains and its view. Panel units; pure; any
// thread.

/** One peaking bell at centre w0 with the weights of its poles and zeros. */
struct PeakingSection
{
    double cosCentre = 1.0;
    double poleWeight = 0.0;
    double zeroWeight = 0.0;
};

/** The bells in use at one sample rate. */
struct PeakingCascade
{
    std::array<PeakingSection, 10> sections {};
    double sampleRate = 0.0;
    uint64_t count = 0;

    /** Adds a bell of `gainDb` and `q` at `frequency`. */
    void add (double frequency, double gainDb, double q);
};

/** The cascade's linear magnitude at `frequency`; 1 without sections, at 0 Hz and at half the rate. */
double biquadCascadeMagnitude (const PeakingCascade& cascade, double frequency);

/** Band `band` (0..9) lies below half of `sampleRate`, so it acts and draws in full. */
bool isGraphicEqBandActive (int band, double sampleRate);

/** The centre of band `band`'s handle: at its frequency and gain, over the graph (±24 dB across it) or, in
    the Sliders view, over its column. */
juce::Point<float> getGraphicEqHandleCentre (const ModuleRecord& module, int band);

/** What a press on band `band` takes: 26 × 26 around the handle, or in the Sliders view the column grown by 6
    above and below. */
juce::Rectangle<float> getGraphicEqBandHitBounds (const ModuleRecord& module, int band);

/** The first band whose hit rectangle holds the point (right and bottom edges outside), -1 for none. */
int hitTestGraphicEqBand (const ModuleRecord& module, juce::Point<float> point);
} // namespace nodewharf
