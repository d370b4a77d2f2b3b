#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace nodewharf
{
// The Tape Echo's reel-to-reel machine: two reels with their packs, the tape threaded over guides, heads and a
// tension arm, fitted into a face's area by one uniform scale, and the two reel flanges that turn with the
// tape over it. Design units; message thread.

/** The picture's design size, fitted into a face's area by one uniform scale. */
constexpr float tapeMachineWidth = 312.0f, tapeMachineHeight = 186.0f;

/** The reel centres in design units. */
const juce::Point<float> leftReelCentre { 78.0f, 76.0f }, rightReelCentre { 234.0f, 76.0f };

/** The still machines of the Tape Echo faces, each rendered once for its pixel size and accent colour, so
    that a running tape only draws its flanges. Keeps two; a third replaces the least recently used.
    Message thread. */
struct TapeMachineImageCache
{
    struct Entry
    {
        juce::Image image;
        int width = 0, height = 0;
        uint32_t colour = 0;
        uint64_t lastUse = 0;
    };

    /** The entry holding the machine in `accent` for `pixelScale` physical pixels per design unit, rendered
        when no entry holds it. */
    const Entry& lookup (juce::Colour accent, float pixelScale);

    std::array<Entry, 2> entries;
    uint64_t useCounter = 0;
};

/** The transform that fits the design into `area`, centred. */
juce::AffineTransform tapeMachineTransform (juce::Rectangle<float> area);

/** The face rectangle of the reel at `centre` (design units): what a turn of its flange repaints. */
juce::Rectangle<float> getTapeMachineReelBounds (juce::Rectangle<float> area, juce::Point<float> centre);

/** The turn of reel `reel` (0 left, 1 right) at reel phase `phase`, in radians clockwise. */
float tapeReelAngle (int reel, float phase);

/** The machine in `area`: the still picture (from `cache` when given, else drawn directly), then the
    flanges at reel phase `phase`. */
void paintTapeEchoFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour accent, float phase,
                        TapeMachineImageCache* cache = nullptr);
} // namespace nodewharf
