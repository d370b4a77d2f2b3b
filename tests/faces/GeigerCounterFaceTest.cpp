/*
 * Paints the Geiger counter's panel and single controls into a recording context, then checks the
 * recorded fills and texts and the pixels of the cached needle image. A snapshot built by
 * geigerReading goes through paintGeigerCounterPanel, which fills the CachedFaceImage it is
 * handed; needleCoverAt then samples that image along the angle where the needle should lie. The
 * cache outlives a single paint, so one test keeps it across several paints to see when the needle
 * is redrawn. The last test skips painting and asks the face's repaint rule which areas a changed
 * reading touches.
 */
#include "faces/GeigerCounterFace.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/KindFace.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

// The tests find fills by colour, so these values have to match the ones the painter uses; a
// changed shade there shows up here as a missing fill.
const juce::Colour lampGlow { 0xffe79b42 };
const juce::Colour needleInk { 0xff35352d };
const juce::Colour plateInk { 0xff302d20 };

// The readings travel in inputValues at indexes 1 to 3. The module id is 1 because the tests in
// this file build their module with that id.
ModuleDisplaySnapshot geigerReading (float lamp, float needle, float multiplier)
{
    ModuleDisplaySnapshot s;
    s.moduleId = 1;
    s.inputValues[1] = lamp;
    s.inputValues[2] = needle;
    s.inputValues[3] = multiplier;
    return s;
}

/** How much of the needle image's ink lies along the needle at meter position `position`, 0..1. */
float needleCoverAt (const CachedFaceImage& needle, float position)
{
    // The sweep is symmetric about the vertical: position 0 gives -0.73 radians, 0.5 gives 0
    // (straight up) and 1 gives 0.73.
    const auto theta = 1.46f * position - 0.73f;
    int inked = 0, probes = 0;
    // Radii 60 to 150 in steps of 10 make ten probes, so a cover above 0.8 needs at least nine of
    // them inked.
    for (float r = 60.0f; r <= 150.0f; r += 10.0f, ++probes)
    {
        // The needle turns about (176, 253) on the panel, while the image starts at (56, 56) and
        // holds two pixels per panel unit. At position 0.5 and r = 60 the probe is panel point
        // (176, 193), which is pixel (240, 274).
        const auto x = (176.0f + r * std::sin (theta) - 56.0f) * 2.0f;
        const auto y = (253.0f - r * std::cos (theta) - 56.0f) * 2.0f;
        // The alpha threshold leaves out the faint edge of an antialiased stroke. JUCE returns a
        // transparent colour outside the image, so an image that was never drawn gives a cover of
        // 0.
        if (needle.image.getPixelAt (juce::roundToInt (x), juce::roundToInt (y)).getAlpha() > 0x40)
            ++inked;
    }
    return (float) inked / (float) probes;
}

struct PaintedGeiger
{
    Recorder context { 800, 800 };
    CachedFaceImage needle;

    // Painting happens in the constructor, so a test can read the recorded context and the needle
    // as soon as the object exists.
    PaintedGeiger (const ModuleDisplaySnapshot& s, bool live, bool bypassed = false)
    {
        auto module = makeModuleRecord (kind::geigerCounter, 1, {});
        module.bypassed = bypassed;
        juce::Graphics g (context);
        paintGeigerCounterPanel (g, module, s, live, &needle);
    }

    /** The lamp's glow: its alpha, or -1 when it is missing. */
    int glowAlpha() const
    {
        // The glow's strength is carried in its alpha, so the colour is compared with alpha forced
        // to opaque and the real alpha is returned. The first match wins.
        for (const auto* fill : context.fills())
            if (fill->colour.withAlpha ((juce::uint8) 0xff) == lampGlow)
                return fill->colour.getAlpha();
        return -1;
    }
};
} // namespace

TEST (GeigerCounterFace, WithoutLiveDataOrBypassedTheMeterRests)
{
    // Each reading differs from what a resting meter shows (a faint lamp, needle at 0, a
    // multiplier of 1), so a value that leaks through is noticed.
    const auto loud = geigerReading (1.0f, 0.8f, 10.0f);
    struct Case
    {
        const char* name;
        bool live, bypassed;
    };
    for (const auto& c : { Case { "live", true, false }, Case { "display off", false, false },
                           Case { "bypassed", true, true } })
    {
        SCOPED_TRACE (c.name);
        const PaintedGeiger painted (loud, c.live, c.bypassed);
        const bool moving = c.live && ! c.bypassed;
        EXPECT_FLOAT_EQ (painted.needle.cachedValue, moving ? 0.8f : 0.0f);
        EXPECT_GT (needleCoverAt (painted.needle, moving ? 0.8f : 0.0f), 0.8f);
        // The needle must also be absent from the opposite position, which catches an old needle
        // left in the image under the new one.
        EXPECT_EQ (needleCoverAt (painted.needle, moving ? 0.0f : 0.8f), 0.0f);
        // A dark lamp keeps its faint glow.
        EXPECT_EQ (painted.glowAlpha(), moving ? 255 : 31);
        EXPECT_NE (painted.context.findText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97"))
                                             + (moving ? "10" : "1")),
                   nullptr)
            << painted.context.describe();
    }
}

TEST (GeigerCounterFace, TheRangeReadsTheRoundedMultiplierAndTheNeedleStaysOnTheScale)
{
    struct Case
    {
        float multiplier;
        const char* shown;
        float needle, drawn;
    };
    // Halves round to the even neighbour, so 2.5 shows 2 while 3.5 shows 4, and results below 1
    // show as 1. The needle is clamped to 0..1 separately: -0.2 is drawn at 0 and 1.4 at 1.
    const Case cases[] = {
        { 0.4f, "1", 0.5f, 0.5f },
        { -3.0f, "1", -0.2f, 0.0f },
        { 2.5f, "2", 1.4f, 1.0f },
        { 3.5f, "4", 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.multiplier);
        const PaintedGeiger painted (geigerReading (0.0f, c.needle, c.multiplier), true);
        EXPECT_NE (painted.context.findText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + c.shown),
                   nullptr);
        EXPECT_FLOAT_EQ (painted.needle.cachedValue, c.drawn);
        EXPECT_GT (needleCoverAt (painted.needle, c.drawn), 0.8f);
    }
}

TEST (GeigerCounterFace, TheNeedleImageIsDrawnOnlyWhenTheNeedleMoves)
{
    auto module = makeModuleRecord (kind::geigerCounter, 1, {});
    CachedFaceImage needle;
    // The initial value lies far outside 0..1, so no real needle position can be mistaken for one
    // already drawn.
    EXPECT_EQ (needle.cachedValue, -100.0f);
    // Each call records into a fresh context but captures the same needle by reference, so the
    // cached image is what carries over between paints.
    const auto paint = [&] (float position)
    {
        Recorder context (800, 800);
        juce::Graphics g (context);
        paintGeigerCounterPanel (g, module, geigerReading (0.0f, position, 1.0f), true, &needle);
    };
    // The first paint draws even a needle at rest.
    paint (0.0f);
    ASSERT_TRUE (needle.image.isValid());
    EXPECT_GT (needleCoverAt (needle, 0.0f), 0.8f);

    // A pixel planted in the image's corner reveals a redraw: it survives a paint at the same
    // position and is gone once the needle moves to 0.25.
    const juce::Colour marker (0xff123456);
    needle.image.setPixelAt (0, 0, marker);
    paint (0.0f);
    EXPECT_EQ (needle.image.getPixelAt (0, 0), marker);
    paint (0.25f);
    EXPECT_NE (needle.image.getPixelAt (0, 0), marker);
    EXPECT_GT (needleCoverAt (needle, 0.25f), 0.8f);

    // Two modules share the dial image but keep needles of their own.
    CachedFaceImage other;
    Recorder context (800, 800);
    juce::Graphics g (context);
    paintGeigerCounterPanel (g, module, geigerReading (0.0f, 0.75f, 1.0f), true, &other);
    EXPECT_GT (needleCoverAt (needle, 0.25f), 0.8f);
    EXPECT_GT (needleCoverAt (other, 0.75f), 0.8f);
    EXPECT_EQ (getGeigerDialImage().getWidth(), 1056);
    // Comparing addresses shows that both calls hand out the same image object, not equal copies.
    EXPECT_EQ (&getGeigerDialImage(), &getGeigerDialImage());
}

TEST (GeigerCounterFace, ABypassedCounterDimsItsCaptionsButNotItsKnobScales)
{
    using namespace geigerCounterModule;
    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "active");
        auto module = makeModuleRecord (kind::geigerCounter, 1, {});
        module.bypassed = bypassed;
        Recorder context (800, 800);
        juce::Graphics g (context);
        paintGeigerControl (g, module, activity, false, false, 0.0f);
        const auto* caption = context.findText ("ACTIVITY");
        ASSERT_NE (caption, nullptr) << context.describe();
        EXPECT_EQ (caption->colour.getAlpha(), bypassed ? 128 : 255);
        // The same eleven scale fills at the same alpha are expected in both passes, while the
        // caption above falls from 255 to 128.
        EXPECT_EQ (context.fillsOfColour (plateInk.withAlpha ((juce::uint8) 0xa6)).size(), 11u);
    }
}

TEST (GeigerCounterFace, ItsSwitchesShowTheCurrentChoice)
{
    using namespace geigerCounterModule;
    const juce::Colour currentChoice { 0xff27291e };
    struct Case
    {
        int parameter;
        float value;
        const char* current;
        const char* other;
    };
    // The style switch is tried in both positions, so a painter that highlights a fixed word would
    // fail one of its two rows.
    const Case cases[] = {
        { style, 0.0f, "NATURAL", "BURST" },
        { style, 1.0f, "BURST", "NATURAL" },
        { run, 1.0f, "RUN", "STOP" },
        { host, 0.0f, "FREE", "HOST" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        auto module = makeModuleRecord (kind::geigerCounter, 1, {});
        module.values[(size_t) c.parameter] = c.value;
        Recorder context (800, 800);
        juce::Graphics g (context);
        paintGeigerControl (g, module, c.parameter, false, false, 0.0f);
        const auto* current = context.findText (c.current);
        const auto* other = context.findText (c.other);
        ASSERT_NE (current, nullptr) << context.describe();
        ASSERT_NE (other, nullptr);
        // Only the chosen word's colour is fixed; the other word may have whatever colour differs
        // from it.
        EXPECT_EQ (current->colour, currentChoice);
        EXPECT_NE (other->colour, currentChoice);
    }
}

TEST (GeigerCounterFace, AStoppedEngineRepaintsNothing)
{
    const auto& face = faceOf (kind::geigerCounter);
    ASSERT_NE (face.addRepaintRegions, nullptr);
    const auto module = makeModuleRecord (kind::geigerCounter, 1, {});
    RepaintContext live;
    // Both flags are set so that going live or leaving it is not itself a change, and the regions
    // can come only from the two snapshots.
    live.live = live.wasLive = true;
    const auto still = geigerReading (0.2f, 0.4f, 1.0f);
    RepaintRegions none;
    face.addRepaintRegions (module, still, still, live, none);
    EXPECT_EQ (none.count, 0);

    RepaintRegions moved;
    // Only the needle differs, 0.4 against 0.5, and the first region must then cover the whole
    // display.
    face.addRepaintRegions (module, still, geigerReading (0.2f, 0.5f, 1.0f), live, moved);
    ASSERT_GE (moved.count, 1);
    EXPECT_TRUE (moved.areas[0].contains (getDisplayBounds (kind::geigerCounter)));
}
} // namespace nodewharf
