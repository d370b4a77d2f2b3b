/*
 * Checks the lookups behind performance elements (kind to name and back, kind to sizes) and which
 * module outputs count as meterable. Kinds are plain integers, so values outside the known range
 * are tested as well and must give a defined result: an empty name or fallback sizes.
 */
#include "document/PerformanceElements.h"

#include "document/DefaultPatches.h"

#include <gtest/gtest.h>

using namespace nodewharf;

TEST (PerformanceElements, NamesRoundTrip)
{
    for (PerformanceElementKind k = 0; k < elementKind::count; ++k)
    {
        SCOPED_TRACE (k);
        const auto name = performanceElementKindName (k);
        EXPECT_TRUE (name.isNotEmpty());
        EXPECT_EQ (parsePerformanceElementKind (name), k);
    }
    EXPECT_EQ (performanceElementKindName (elementKind::vuMeter), "vu-meter");
    EXPECT_EQ (performanceElementKindName (elementKind::stereoBenchDigitalMeter),
               "stereo-bench-digital-meter");
    // Parsing is case-sensitive, and text that matches no name gives nullopt instead of a default
    // kind.
    EXPECT_EQ (parsePerformanceElementKind ("VU-METER"), std::nullopt);
    EXPECT_EQ (parsePerformanceElementKind (""), std::nullopt);
    // count is one past the last kind, so it and -1 probe both ends of the range.
    EXPECT_TRUE (performanceElementKindName (elementKind::count).isEmpty());
    EXPECT_TRUE (performanceElementKindName (-1).isEmpty());
}

TEST (PerformanceElements, Sizes)
{
    struct Case
    {
        PerformanceElementKind kind;
        PerformanceElementSize minimum, standard;
    };
    // The last two rows use bare numbers instead of named kinds and expect the same sizes as
    // panel: 64 by 64 at least, 320 by 224 by default.
    const Case cases[] = {
        { elementKind::panel, { 64, 64 }, { 320, 224 } },
        { elementKind::vuMeter, { 128, 80 }, { 416, 160 } },
        { elementKind::rubberSide, { 16, 64 }, { 32, 320 } },
        { elementKind::backgroundLabel, { 48, 16 }, { 160, 32 } },
        { elementKind::verticalLabel, { 16, 48 }, { 32, 160 } },
        { elementKind::monoBarMeter, { 96, 144 }, { 112, 256 } },
        { elementKind::roundLed, { 24, 24 }, { 48, 48 } },
        { elementKind::stereoRoundVuMeter, { 256, 128 }, { 352, 176 } },
        { elementKind::monoBenchDigitalMeter, { 240, 80 }, { 288, 96 } },
        { elementKind::stereoBenchDigitalMeter, { 240, 128 }, { 288, 144 } },
        { 45, { 64, 64 }, { 320, 224 } },
        { -3, { 64, 64 }, { 320, 224 } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        EXPECT_EQ (getPerformanceElementMinimumSize (c.kind), c.minimum);
        EXPECT_EQ (getPerformanceElementDefaultSize (c.kind), c.standard);
    }
}

TEST (PerformanceElements, MeterableOutputs)
{
    // NOTE, GATE, TRIG, then four per-pad note outputs and four per-pad triggers.
    const auto pads = makeModuleRecord (kind::pads4, 1, {});
    // By index: 0 is NOTE, 1 and 2 are GATE and TRIG, 3 to 6 the pad notes, 7 to 10 the pad
    // triggers. Note outputs are not meterable, and 11 lies past the last output.
    const bool expected[] = { false, true, true, false, false, false, false, true, true, true, true, false };
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (pads.isMeterableOutput (i), expected[i]);
    }

    const auto oscillator = makeModuleRecord (kind::oscillator, 1, {});
    EXPECT_TRUE (oscillator.isMeterableOutput (0));
    EXPECT_FALSE (oscillator.isMeterableOutput (1)) << "one past the last output";
    EXPECT_FALSE (oscillator.isMeterableOutput (-1));

    const auto midi = makeModuleRecord (kind::midi, 1, {});
    EXPECT_FALSE (midi.isMeterableOutput (0)) << "NOTE";
    EXPECT_TRUE (midi.isMeterableOutput (1));
}
