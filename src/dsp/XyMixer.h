#pragma once

#include "catalogue/entries/ControllerIndexes.h"
#include "dsp/CableSample.h"

#include <array>

namespace nodewharf
{
/** One voice of the XY mixer. */
struct XyMixerState
{
    /** The eight settings, smoothed, in parameter order. */
    std::array<float, xyMixerModule::paramCount> settings {};
    /** The effective position, 0..1 each. */
    float x = 0.0f;
    float y = 0.0f;
    std::array<float, 4> weights {};
    /** What the weights were computed for. */
    float weightsX = 0.0f;
    float weightsY = 0.0f;
    float weightsLaw = 0.0f;
    std::array<float, 4> gains {};
    float k = 1.0f;
    bool settingsInitialised = false;
    bool weightsValid = false;
};

/** What the XY mixer gives for one sample: MIX and the position. */
struct XyMixerFrame
{
    CableSample mix;
    float x = 0.0f;
    float y = 0.0f;
};

/** Message thread (compile step). Sets the 5 ms coefficient and marks settings and weights as unset. */
void xyMixerPrepare (XyMixerState& state, double sampleRate);

/** The corner weights (A top left, B top right, C bottom left, D bottom right) of a position (limited to
    0..1): bilinear, blended toward their square roots by `law` (0 Linear .. 1 Power). Pure; any thread (the
    face draws with it). */
std::array<float, 4> xyMixerWeights (float x, float y, float law) noexcept;

/** Audio thread. Smooths the settings, places the position from the knobs plus CV X and CV Y, and mixes
    the four inputs by trim x weight x master; MIX is stereo when an input that is heard is. The render arm
    sets X and Y to 0 while no input is patched, and bypasses with the plain average. */
XyMixerFrame xyMixerSettings (XyMixerState& state, const std::array<CableSample, 4>& inputs, float cvX,
                              float cvY, const float* parameters) noexcept;
} // namespace nodewharf
