#include "performance/PerformanceElementPainters.h"

#include "kit/painting/EditorPalette.h"

#include <array>
#include <cmath>

namespace nodewharf::ui
{
namespace
{
constexpr int textureWidth = 512, textureHeight = 128, streakLength = 24;
constexpr float alphaPerUnit = 0.035f;

/** A 48-bit linear congruential generator, so the texture is the same on every machine and every run. */
class Streaks
{
public:
    float next()
    {
        state = (state * 0x5DEECE66DULL + 11ULL) & ((1ULL << 48) - 1ULL);
        const auto unit = (double) (juce::uint32) (state >> 16) * std::ldexp (1.0, -32);
        return (float) (juce::jmin (unit, 0.9999999) - 0.5);
    }

private:
    juce::uint64 state = 0x6272757368ULL; // "brush"
};

juce::Image makeBrushedMetalTexture()
{
    juce::Image texture (juce::Image::ARGB, textureWidth, textureHeight, true);
    juce::Image::BitmapData pixels (texture, juce::Image::BitmapData::writeOnly);
    Streaks streaks;
    std::array<float, textureWidth> samples {};

    for (int y = 0; y < textureHeight; ++y)
    {
        for (auto& sample : samples)
            sample = streaks.next();
        for (int x = 0; x < textureWidth; ++x)
        {
            // The window wraps around the row, so the tile repeats without a seam.
            auto sum = 0.0f;
            for (int i = 0; i < streakLength; ++i)
                sum += samples[(size_t) ((x + i) % textureWidth)];
            const auto alpha = juce::jmin (std::abs (sum) * alphaPerUnit, 1.0f);
            pixels.setPixelColour (x, y, (sum >= 0.0f ? palette::white : palette::black).withAlpha (alpha));
        }
    }
    return texture;
}
} // namespace

const juce::Image& brushedMetalTexture()
{
    static const juce::Image texture = makeBrushedMetalTexture();
    return texture;
}
} // namespace nodewharf::ui
