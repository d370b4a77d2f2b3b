#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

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

/** The step of the tape's travel, 0 to 512, that the still picture shows at `position`: the packs change
    size only from one step to the next. */
int cassettePositionKey (float position);

/** The still pictures of a Cassette face, each rendered once for its pixel size, tape and position step
    (1/512 of the tape), so that a playing tape only draws its hubs on most frames. Keeps four; a fifth
    replaces the least recently used. Message thread. */
struct CassetteImageCache
{
    struct Entry
    {
        juce::Image image;
        int width = 0, height = 0;
        int tapeType = -1, positionKey = -1;
        uint64_t lastUse = 0;
    };

    /** The entry holding the picture of `tapeType` at `position` for `pixelScale` physical pixels per
        design unit, rendered when no entry holds it. */
    const Entry& lookup (int tapeType, float position, float pixelScale);

    std::array<Entry, 4> entries;
    uint64_t useCounter = 0;
};

/** The cassette in `area` at `position`: the still picture (from `cache` when given, else drawn directly),
    then the hubs. */
void paintCassetteFace (juce::Graphics& g, juce::Rectangle<float> area, int tapeType, float position,
                        CassetteImageCache* cache = nullptr);

/** The area rectangle of the window the packs show through, which a new pack size repaints. */
juce::Rectangle<float> getCassetteWindowBounds (juce::Rectangle<float> area, int tapeType);

/** The area rectangles of the two hubs, which repaint as they turn. */
std::array<juce::Rectangle<float>, 2> getCassetteReelBounds (juce::Rectangle<float> area, int tapeType);
} // namespace nodewharf
