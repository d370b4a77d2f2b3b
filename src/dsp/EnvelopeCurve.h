#pragma once

#include <array>

namespace fennick
{
/** One bendable envelope segment: a curvature in -1..1 (0 is straight) and the shape sampled at x = i/512,
    from 0 at x = 0 to 1 at x = 1. The table is only read while the curvature is not 0. Plain value. */
struct EnvelopeCurve
{
    static constexpr int tableSize = 512;

    float curvature = 0.0f;
    std::array<float, tableSize + 1> table {};
};

/** The three curves of one envelope module (ADSR: attack, decay, release; DAHD: attack, decay), shared by
    all its voices. Written by the compile step before a runtime is installed, read-only afterwards. */
using EnvelopeCurveSet = std::array<EnvelopeCurve, 3>;

/** Message thread (compile step). Rebuilds the curve for a curvature parameter value (limited to -1..1,
    non-finite as 0); nothing changes when it equals the stored curvature. */
void envelopeCurveSetShape (EnvelopeCurve& curve, float curvature);

/** Audio thread. The shaped position for x (limited to 0..1) from the table: x itself while straight. */
float envelopeCurveLookup (const EnvelopeCurve& curve, float x) noexcept;

/** Audio thread. As `envelopeCurveLookup`, but shaped by a live curvature while the engine glides the
    module's parameters: the table serves when the bend equals its curvature, otherwise the segment is solved
    directly (twenty bisection steps). */
float envelopeCurveBentLookup (const EnvelopeCurve& curve, float x, float bend) noexcept;

/** Audio thread. Position x (limited to 0..1) of an envelope segment shaped by curve `segment` of the set,
    bent by bends[segment] when `bends` is not null; x itself when `curves` is null. */
float envelopeCurveShape (const EnvelopeCurveSet* curves, const float* bends, int segment, float x) noexcept;
} // namespace fennick
