/*
 * Computes and draws the drifting particles of one Visualizer input. The builder derives each
 * particle from hashes of the input and particle numbers, places it for the state's phase and
 * stores it with its trails in the state; the painter only reads these and keeps a glow sprite per
 * input. The builder has to run first, with lastFrame and the phase already current, and both
 * calls need the same economy setting.
 */
#include "faces/VisualizerParticles.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

constexpr int spriteSize = 48, economyParticles = 56;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
// The step between the seeds of neighbouring particles. Seeds are unsigned, so the products and
// differences wrap round instead of overflowing.
constexpr uint32_t golden = 0x61c88647u;

/** A 32-bit integer hash, its low 16 bits as 0..1. */
float hash (uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return (float) (x & 0xffffu) / 65535.0f;
}

/** One particle's seeded orbit: where it is at any phase. */
struct Orbit
{
    float r2, r3, baseAngle, speed, radius, wobble, signal, squash;
    Rect area;

    // An ellipse with small faster sways on top, in units where 1 is 0.48 of the area's size from
    // its centre: x 1 in an area 200 wide lies 96 to the right. The position depends on the phase
    // alone, which lets trails ask for earlier points. The outermost orbits can pass the edge
    // slightly, where the caller's clip cuts them.
    juce::Point<float> at (float phase) const
    {
        const float a = phase * speed + baseAngle;
        const float x = std::sin (3.0f * a + 6.0f * r3) * 0.035f + std::cos (a) * radius;
        const float y = std::sin (2.0f * a + phase * 0.11f + 3.0f * r2) * wobble
                        + std::sin (a) * radius * squash + signal;
        return { x * area.getWidth() * 0.48f + area.getCentreX(),
                 y * area.getHeight() * 0.48f + area.getCentreY() };
    }
};

// The falloff is baked into the sprite once, from alpha 89 at the centre to 0 at a radius of 24
// pixels, and scaled and dimmed when drawn.
juce::Image makeSprite (juce::Colour colour)
{
    juce::Image sprite (juce::Image::ARGB, spriteSize, spriteSize, true);
    juce::Graphics g (sprite);
    const float half = (float) spriteSize / 2.0f;
    juce::ColourGradient glow (colour.withAlpha ((juce::uint8) 89), half, half,
                               colour.withAlpha ((juce::uint8) 0), 2.0f * half, half, true);
    glow.addColour (0.18, colour.withAlpha ((juce::uint8) 54));
    glow.addColour (0.45, colour.withAlpha ((juce::uint8) 17));
    glow.addColour (0.75, colour.withAlpha ((juce::uint8) 2));
    g.setGradientFill (glow);
    g.fillEllipse (0.0f, 0.0f, (float) spriteSize, (float) spriteSize);
    return sprite;
}
} // namespace

void buildVisualizerParticles (VisualizerState& state, int input, Rect area, float gain, float detail,
                               float glow, float level, float bass, float treble, bool economy)
{
    const auto i = (size_t) input;
    // Trails are cleared in economy too, before the count is known, so none remain from an earlier
    // build.
    for (int m = 0; m < VisualizerState::trailsPerInput; ++m)
        state.trailPaths[i * VisualizerState::trailsPerInput + (size_t) m].clear();
    // Detail 3 asks for 62 particles, which economy cuts to 56; detail 0 gives 32.
    const int count = juce::jlimit (0, economy ? economyParticles : VisualizerState::maxParticles,
                                    juce::roundToInt (detail * 10.0f) + 32);
    state.particleCounts[i] = count;

    const float radiusScale = level * 0.1f + 0.88f + bass * 0.08f, sizeScale = level * 1.1f + 1.9f;
    const float trailScale = glow * 0.22f + 0.04f, wobble = treble * 0.035f + 0.045f;
    const float phase = (float) state.phase;
    auto& particles = state.particles[i];
    for (int n = 0; n < count; ++n)
    {
        // The seed depends on the input and n alone, so a particle keeps its character from one
        // build to the next. The three offsets below give it three unrelated values.
        const uint32_t s = (uint32_t) input * 0x85ebca6bu - (uint32_t) n * golden;
        const float r1 = hash (s - golden), r2 = hash (s + 0x06f39ba4u), r3 = hash (s - 0x5ee2c7b4u);
        // The square root spreads particles evenly over the disc instead of crowding the middle.
        // The result runs from 0.12 to 0.98; r1 0.25 gives 0.55.
        const float m = std::sqrt (r1) * 0.86f + 0.12f;
        // Each particle is shifted vertically by one sample of the trace: input 1, particle 10
        // reads point 181 % 128 = 53. Tanh limits the shift to 0.035 at any gain.
        const float signal =
            std::tanh (
                gain * state.lastFrame[i * VisualizerState::points + (size_t) ((11 * input + 17 * n) % 128)])
            * 0.035f;
        // n % 3 deals the particles out to three arms a third of a turn apart, which the m term
        // winds into spirals and r2 blurs. Inner particles turn faster: the speed is about 0.49 at
        // m 0.12 and 0.28 at m 0.98.
        const Orbit orbit { r2,
                            r3,
                            (float) (n % 3) * twoPi / 3.0f + m * 5.8f + (r2 - 0.5f) * 0.9f
                                + (float) input * 0.16f,
                            (1.0f - m) * 0.24f + 0.28f,
                            radiusScale * m,
                            wobble,
                            signal,
                            r3 * 0.18f + 0.82f,
                            area };
        auto& p = particles[(size_t) n];
        const auto at = orbit.at (phase);
        p.x = at.x;
        p.y = at.y;
        // The cube keeps most particles small: at level 0, r3 0.5 gives 0.69 and r3 1 gives 2.35.
        // Particles 0, 23, 46 and so on are enlarged.
        p.size = sizeScale * r3 * r3 * r3 + 0.45f + (n % 23 == 0 ? 0.65f : 0.0f);
        p.seed = r3;
        // With r3, level and treble all at 1 this comes to 0.98, so it can serve as an alpha
        // unclamped.
        p.brightness = r3 * 0.48f + 0.18f + level * 0.2f + r3 * r3 * r3 * treble * 0.12f;
        if (economy)
            continue;
        const float length = (r3 + 0.5f) * trailScale;
        for (int t = 0; t < VisualizerState::trailsPerInput; ++t)
        {
            auto& trail = state.trailPaths[i * VisualizerState::trailsPerInput + (size_t) t];
            // The segments join end to end from the oldest point, `length` back in phase, and the
            // one for t 2 ends on the particle. Those of equal age share a path, so the painter
            // needs one stroke per age.
            trail.startNewSubPath (orbit.at (phase - (float) (3 - t) * length / 3.0f));
            trail.lineTo (orbit.at (phase - (float) (2 - t) * length / 3.0f));
        }
    }
    // Larger seeds are brighter and mostly larger, so sorting draws them on top. It has to wait
    // until the loop is done, as n decides each particle's seed, and covers just the first `count`
    // entries.
    std::stable_sort (particles.begin(), particles.begin() + count,
                      [] (const VisualizerParticle& a, const VisualizerParticle& b)
                      { return a.seed < b.seed; });
}

void paintVisualizerParticles (juce::Graphics& g, Rect area, VisualizerState& state, int input,
                               juce::Colour colour, float glow, float level, float treble, bool economy)
{
    const auto i = (size_t) input;
    const int count = state.particleCounts[i];
    const auto& particles = state.particles[i];
    if (! economy)
    {
        // The sprite is remade only when missing or when the input's colour has changed, for
        // instance with the palette.
        if (! state.particleSprites[i].isValid() || state.spriteColours[i] != colour.getARGB())
        {
            state.particleSprites[i] = makeSprite (colour);
            state.spriteColours[i] = colour.getARGB();
        }
        // The centre of the soft cloud circles slowly with the phase, and the input number sets
        // the clouds of different inputs apart.
        const float a = (float) state.phase * 0.12f + (float) input;
        const juce::Point<float> centre (std::cos (a) * area.getWidth() * 0.13f + area.getCentreX(),
                                         std::sin (a) * area.getHeight() * 0.15f + area.getCentreY());
        g.setGradientFill (juce::ColourGradient (colour.withAlpha ((level * 0.025f + 0.012f) * glow), centre,
                                                 colour.withAlpha (0.0f),
                                                 centre.translated (area.getWidth() * 0.38f, 0.0f), true));
        g.fillRect (area);
        for (int m = 0; m < VisualizerState::trailsPerInput; ++m)
        {
            // Newer segments are stronger and wider: the width grows from 0.65 for the oldest to
            // 1.05 for m 2.
            g.setColour (colour.withAlpha (((float) m * 0.045f + 0.035f) * (level + 0.3f) * (glow + 0.3f)));
            g.strokePath (state.trailPaths[i * VisualizerState::trailsPerInput + (size_t) m],
                          juce::PathStrokeType ((float) m * 0.2f + 0.65f, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
        }
        // The saved state confines the low resampling quality to the sprites.
        juce::Graphics::ScopedSaveState saved (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        for (int n = 0; n < count; ++n)
        {
            const auto& p = particles[(size_t) n];
            // A particle of size 2 gets a sprite 10 units wide without glow and 20 at glow 1.
            const float side = (glow * 5.0f + 5.0f) * p.size;
            g.setOpacity (std::min ((glow * 0.8f + 0.2f) * p.brightness, 1.0f));
            g.drawImage (state.particleSprites[i], Rect (side, side).withCentre ({ p.x, p.y }),
                         juce::RectanglePlacement::stretchToFit);
        }
    }

    // Moves each channel two sevenths of the way to white: 45 becomes 255 - 150 = 105.
    const auto sparkle = juce::Colour::fromRGB ((juce::uint8) (255 - (255 - colour.getRed()) * 5 / 7),
                                                (juce::uint8) (255 - (255 - colour.getGreen()) * 5 / 7),
                                                (juce::uint8) (255 - (255 - colour.getBlue()) * 5 / 7));
    for (int n = 0; n < count; ++n)
    {
        const auto& p = particles[(size_t) n];
        const float d = p.size * 1.4f;
        g.setColour (
            colour.interpolatedWith (juce::Colours::white, p.seed * 0.55f + 0.15f).withAlpha (p.brightness));
        g.fillEllipse (Rect (d, d).withCentre ({ p.x, p.y }));
        // Only about the top 4 percent of seeds sparkle, and only with enough treble. The cross
        // has arms of length `reach`: treble 0.5 and size 2 give 5, so two bars of 10 by 0.6.
        if (p.seed > 0.96f && treble > 0.06f)
        {
            const float reach = (treble * 2.0f + 1.5f) * p.size;
            g.setColour (sparkle.withAlpha (treble * 0.35f));
            g.fillRect (Rect (2.0f * reach, 0.6f).withCentre ({ p.x, p.y }));
            g.fillRect (Rect (0.6f, 2.0f * reach).withCentre ({ p.x, p.y }));
        }
    }
}
} // namespace nodewharf
