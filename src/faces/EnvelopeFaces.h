#pragma once

#include "faces/FaceContext.h"
#include "faces/KindFace.h"

#include <array>

namespace nodewharf
{
// The ADSR and DAHD Envelopes' editable graphs: the outline with the fill under it, a handle on every
// draggable breakpoint and the glowing live marker, in the geometry the pointer rules use. Message thread.

namespace envelopeFaces
{
extern const KindFace adsr;
extern const KindFace ahd;
} // namespace envelopeFaces

/** The ADSR graph for attack, decay, sustain and release and the three curvatures; a marker for a live
    phase of 0 or more. */
void paintAdsrGraph (juce::Graphics& g, juce::Rectangle<float> area, const std::array<float, 4>& values,
                     juce::Colour colour, float strokeWidth, float handleSize, float livePhase,
                     const std::array<float, 3>& curvatures);

/** The DAHD graph for its stage times (delay, attack, hold, decay) and two curvatures; a marker for live
    stages 1 to 4. */
void paintDahdGraph (juce::Graphics& g, juce::Rectangle<float> area, const std::array<float, 4>& times,
                     juce::Colour colour, float strokeWidth, float handleSize, int liveStage,
                     float liveFraction, const std::array<float, 2>& curvatures);

/** The ADSR Envelope's face. */
void paintAdsrFace (juce::Graphics& g, const FaceContext& face);

/** The DAHD Envelope's face. */
void paintDahdFace (juce::Graphics& g, const FaceContext& face);
} // namespace nodewharf
