/*
 * Draws the tail from the module's stored values and the given level, back to front: the faint
 * centre line, the swell with its damped copy, then the level marker. The swell is one closed
 * outline that follows its upper edge out and its lower edge back, scaled so its envelope peaks at
 * 1. At level zero only the centre line and the marker are drawn.
 */
#include "canvas/drawing/HallReverbDisplay.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "faces/model/FaceValues.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** Points across each half of the swell. */
constexpr int halfPoints = 96;
} // namespace

void paintHallReverbDisplay (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c,
                             const ModuleRecord& module, float level, bool reverse)
{
    using namespace hallReverbModule;
    // Maps a stored value from its parameter's range to 0..1; size, damping and modulation are
    // used as stored.
    const auto unit = [&module] (int n)
    { return getParameterSpec (module.kind, n).convertTo0to1 (module.values[(size_t) n]); };
    const float x0 = r.getX(), x1 = r.getRight(), cy = r.getCentreY(), h = r.getHeight();

    g.setColour (c.withAlpha ((juce::uint8) 0x33));
    g.fillRect (juce::Rectangle<float> (x0, std::round (cy), x1 - x0, 1.0f));

    if (level > 0.0f)
    {
        const float s = module.values[size];
        const float k = reverse ? 5.5f - 3.2f * unit (decay) : 3.6f;
        const float b = 0.24f * s + 0.045f;
        // The rise times the decay peaks at 1/k, or at b if the rise ends sooner: with k 3.6 and b
        // 0.1, at 0.1. Dividing by the value there makes the envelope peak at 1.
        const float a = std::min (1.0f / k, b);
        const float norm = std::exp (-k * a) * (a / b);
        const float u = std::sqrt (level) * 0.48f * h;
        const float m = x0 + std::sqrt (unit (preDelay)) * 0.28f * r.getWidth();
        // The 0.22 keeps a tail visible at the shortest time; at the longest it reaches the right
        // edge.
        const float span = (x1 - m) * (0.78f * (reverse ? unit (reverseTime) : unit (decay)) + 0.22f);
        const float damp = -(9.0f * module.values[damping] + 1.0f);

        juce::Path outer, inner;
        for (int i = 0; i <= 2 * halfPoints; ++i)
        {
            // Indexes 0 to 96 run left to right above the centre, 97 to 192 back below it. The
            // envelope is zero at both ends, so the edges meet.
            const bool upper = i <= halfPoints;
            const float p = (float) (upper ? i : 2 * halfPoints - i) / (float) halfPoints;
            const float at = reverse ? 1.0f - p : p;
            const float env =
                std::exp (-k * at) * std::min (at / b, 1.0f) * std::min (12.0f * (1.0f - at), 1.0f) / norm;
            const float phase = (70.0f - 30.0f * s) * at + (upper ? 0.0f : 1.7f);
            const float y =
                (0.2f * module.values[modulation] * std::sin (phase) + 0.8f) * (upper ? -u : u) * env;
            const float x = m + p * span;
            const juce::Point<float> pa { x, cy + y };
            const juce::Point<float> pb {
                x, cy + std::exp (damp * at) * (0.92f - 0.3f * module.values[damping]) * y
            };
            if (i == 0)
            {
                outer.startNewSubPath (pa);
                inner.startNewSubPath (pb);
            }
            else
            {
                outer.lineTo (pa);
                inner.lineTo (pb);
            }
        }
        outer.closeSubPath();
        inner.closeSubPath();
        g.setColour (c.withAlpha ((juce::uint8) 0x38));
        g.fillPath (outer);
        g.setColour (c.withAlpha ((juce::uint8) 0x52));
        g.fillPath (inner);
        g.setColour (c.withAlpha ((juce::uint8) 0xEB));
        g.strokePath (outer, juce::PathStrokeType (1.35f));
    }

    const float d = 0.42f * h * (1.0f - level);
    g.setColour (c.withAlpha ((juce::uint8) 0xB2));
    g.drawLine (x0, cy - d, x0, cy + d, 1.5f);
}
} // namespace nodewharf
