/*
 * Runs blendFourPixels and JUCE's own PixelARGB::blend on the same colours, backdrops and levels
 * and asks for identical bits. A rounding difference in the four-at-a-time arithmetic fails the
 * test, even if it is a single step in one channel.
 */
#include "editor/painting/FourPixelBlend.h"

#include <gtest/gtest.h>

namespace nodewharf::ui
{
namespace
{
/** A pixel as stored, premultiplied. */
juce::PixelARGB pixelOf (juce::uint32 argb)
{
    // Takes the bytes as given, alpha first, without multiplying the colours by it.
    return { (juce::uint8) (argb >> 24), (juce::uint8) (argb >> 16), (juce::uint8) (argb >> 8),
             (juce::uint8) argb };
}

TEST (FourPixelBlend, GivesJucesBlendAtEveryLevel)
{
    // Premultiplied colours and backdrops from clear to opaque, bright and dark.
    const juce::uint32 colours[] = { 0xFFFFFFFF, 0xFF000000, 0x3D000000, 0xA8C07030, 0x66E0A030, 0x01010101 };
    const juce::uint32 backdrops[] = {
        0x00000000, 0xFFFFFFFF, 0xFF101418, 0x80406080, 0xC0203040, 0x05050505
    };
    for (const auto colourValue : colours)
    {
        const auto colour = pixelOf (colourValue);
        // Levels 0 to 255 come in 64 groups of four; the last pass starts at 256 and is clamped to
        // four times 256.
        for (int first = 0; first <= 256; first += 4)
        {
            // Four neighbouring levels at a time, over every level up to the unscaled colour's 256.
            const int levels[] = { first, std::min (first + 1, 256), std::min (first + 2, 256),
                                   std::min (first + 3, 256) };
            for (const auto backdrop : backdrops)
            {
                juce::PixelARGB ours[4], theirs[4];
                for (int k = 0; k < 4; ++k)
                {
                    ours[k] = theirs[k] = pixelOf (backdrop);
                    // 256 stands for the unscaled colour, which in JUCE is the blend without an
                    // extra alpha.
                    if (levels[k] == 256)
                        theirs[k].blend (colour);
                    else
                        theirs[k].blend (colour, (juce::uint32) levels[k]);
                }
                // setr puts levels[0] in the lowest lane, which belongs to the first pixel in
                // memory.
                blendFourPixels (reinterpret_cast<juce::uint8*> (ours), colour,
                                 _mm_setr_epi32 (levels[0], levels[1], levels[2], levels[3]));
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ (ours[k].getNativeARGB(), theirs[k].getNativeARGB())
                        << std::hex << colourValue << " over " << backdrop << std::dec << " at " << levels[k];
            }
        }
    }
}
} // namespace
} // namespace nodewharf::ui
