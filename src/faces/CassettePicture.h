#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace nodewharf
{
// The Cassette's picture: a compact cassette of the chosen tape (0 chrome, 1 ferric, 2 worn) whose packs
// follow the tape position and whose hubs turn as the tape passes, fitted into an area of the face by one
// uniform scale. Message thread.

/** The radii of the two packs (13 empty, 33 full) and the hubs' turns from their rest at position 0.29. */
struct TapeReels
{
    float leftRadius = 13.0f, rightRadius = 13.0f;
    double leftAngle = 0.0, rightAngle = 0.0;
};

/** The packs and hub turns at tape position `position` (0: all tape on the left reel), limited to 0..1. */
TapeReels computeTapeReels (double position);

/** The tape position the picture shows without live data. */
constexpr float cassetteRestPosition = 0.29f;

/** The cassette in `area` at `position`: the still picture, then the hubs. */
void paintCassetteFace (juce::Graphics& g, juce::Rectangle<float> area, int tapeType, float position);

/** The area rectangle of the window the packs show through, which a new pack size repaints. */
juce::Rectangle<float> getCassetteWindowBounds (juce::Rectangle<float> area, int tapeType);

/** The area rectangles of the two hubs, which repaint as they turn. */
std::array<juce::Rectangle<float>, 2> getCassetteReelBounds (juce::Rectangle<float> area, int tapeType);
} // namespace nodewharf
