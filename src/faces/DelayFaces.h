#pragma once

#include "faces/KindFace.h"

namespace nodewharf
{
// The faces of the delays: the Tape Echo's reel-to-reel machine, its two reel flanges turning with the
// tape, the Tap Echo's taps, the Pitch Relay's level lanes and the Granular FX's capture buffer. Panel units; message thread.
namespace delayFaces
{
extern const KindFace echo;
extern const KindFace tapEcho;
extern const KindFace pitchRelay;
extern const KindFace granularFx;
} // namespace delayFaces

/** The picture's design size, fitted into a face's area by one uniform scale. */
constexpr float tapeMachineWidth = 312.0f, tapeMachineHeight = 186.0f;

/** The reel centres in design units. */
const juce::Point<float> leftReelCentre { 78.0f, 76.0f }, rightReelCentre { 234.0f, 76.0f };

/** The transform that fits the design into `area`, centred. */
juce::AffineTransform tapeMachineTransform (juce::Rectangle<float> area);

/** The face rectangle of the reel at `centre` (design units): what a turn of its flange repaints. */
juce::Rectangle<float> getTapeMachineReelBounds (juce::Rectangle<float> area, juce::Point<float> centre);

/** The turn of reel `reel` (0 left, 1 right) at reel phase `phase`, in radians clockwise. */
float tapeReelAngle (int reel, float phase);

/** The machine in `area`: the still picture, then the flanges at reel phase `phase`. */
void paintTapeEchoFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float phase);
} // namespace nodewharf
