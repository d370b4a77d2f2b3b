/*
 * Paints effect faces into a recorder and compares the recorded shapes with positions worked out
 * again from the same area. Painted chooses the painter for a module, and the tests then look up
 * fills and texts by colour, content or position. Several cases set the module's values by hand
 * and use the empty snapshot. The Waveshaper and the Flanger also play through an engine rig, so
 * that the live value on the face can be checked against the sound path.
 */
#include "faces/EffectTraces.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/TapEchoIndexes.h"
#include "document/DefaultPatches.h"
#include "dsp/Waveshaper.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

// Spans x 20 to 260 and y 40 to 160. The painters and the expected positions share it, so both
// move together if it changes.
const Rect area (20.0f, 40.0f, 240.0f, 120.0f);

juce::Colour colourOf (Kind k)
{
    return juce::Colour (findModuleDescriptor (k)->colour);
}

struct Painted
{
    Painted (const ModuleRecord& module, const ModuleDisplaySnapshot& s = emptyModuleDisplaySnapshot(),
             bool live = false, bool carrierPatched = false)
    {
        juce::Graphics g (recorder);
        // The painter is chosen by a range of kinds, so this depends on the order of the kind
        // constants between these two.
        if (module.kind >= kind::decimator && module.kind <= kind::envelopeFollower)
            paintSignalEffectFace (g, area, module, s, live, carrierPatched);
        else
            paintEffectFace (g, area, module, s, live, nullptr);
    }

    Recorder recorder { 900, 600 };
};

/** The texts drawn, left to right. */
juce::StringArray textsInOrder (const Recorder& recorder, const juce::StringArray& wanted)
{
    // A list of pointers is sorted by left edge, so the result does not depend on the order of
    // drawing and the recording itself stays as it was.
    auto texts = recorder.texts();
    std::sort (texts.begin(), texts.end(),
               [] (const Recorder::Entry* a, const Recorder::Entry* b)
               { return a->bounds.getX() < b->bounds.getX(); });
    juce::StringArray out;
    for (const auto* t : texts)
        if (wanted.contains (t->text))
            out.add (t->text);
    return out;
}

TEST (TapEchoFace, PingPongSidesAlternateOverTheActiveTapsOnly)
{
    using namespace tapEchoModule;
    struct Case
    {
        const char* name;
        int flippedTap, silentTap;
        const char* sides;
    };
    // Sides alternate from L. With the second tap silent, it shows R but leaves that turn unused,
    // so the third takes R and the fourth L. Flipping the second changes only its own side.
    const Case cases[] = {
        { "normal", -1, -1, "L R L R" },
        { "second flipped", 1, -1, "L L L R" },
        { "second silent", -1, 1, "L R R L" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto module = makeModuleRecord (kind::tapEcho, 2, {});
        module.values[length] = 4.0f;
        module.values[routing] = 1.0f;
        for (int t = 0; t < tapCount; ++t)
        {
            module.values[(size_t) tapParam (t)] = t == c.silentTap ? 0.0f : 0.5f;
            module.values[(size_t) panFlipParam (t)] = t == c.flippedTap ? 1.0f : 0.0f;
        }
        const Painted painted (module);
        // A silent tap keeps its side toggle but does not move the alternation on.
        EXPECT_EQ (textsInOrder (painted.recorder, { "L", "R" }).joinIntoString (" "), c.sides);
        // Sixteen numbered columns; those past the four in use are dim.
        for (int t = 0; t < tapCount; ++t)
        {
            const auto* number = painted.recorder.findText (juce::String (t + 1));
            // The number is read through the pointer next, so a missing column must stop the test.
            ASSERT_NE (number, nullptr) << t;
            EXPECT_EQ (number->colour, t < 4 ? juce::Colour (0xFFA2AAB3) : juce::Colour (0x806E7884)) << t;
        }
    }
}

TEST (PhaserFace, FeedbackAddsLayersToEachStage)
{
    struct Case
    {
        float stages, feedback;
        size_t strokes;
    };
    // Zero stages still draw one stroke. Feedback of -0.5 turns the 4 strokes of four stages into
    // 12, three for each, so a negative amount adds layers too.
    for (const auto c : { Case { 0.0f, 0.0f, 1 }, Case { 4.0f, 0.0f, 4 }, Case { 4.0f, -0.5f, 12 } })
    {
        SCOPED_TRACE (c.stages);
        auto module = makeModuleRecord (kind::phaser, 2, {});
        module.values[4] = c.stages;
        module.values[2] = c.feedback;
        const Painted painted (module);
        // Counts all fills of any colour, so anything new that the face fills would change these
        // numbers.
        EXPECT_EQ (painted.recorder.fills().size(), c.strokes);
    }
}

TEST (SignalEffectFaces, TheEnvelopeFollowersLineSitsAtItsThreshold)
{
    struct Case
    {
        float thresholdDb, amount, heightShare;
    };
    // The part of the area the line moves in: y 59 to 145, a height of 86.
    const Rect strip (area.getX(), area.getY() + 19.0f, area.getWidth(), area.getHeight() - 34.0f);
    // A level of -6 dB is an amplitude of 0.501, which puts the line at 145 - 0.501 * 86, about y
    // 102. At 0 dB with an amount of 2 it stays at the top of the strip.
    for (const auto c :
         { Case { -100.0f, 1.0f, 0.0f }, Case { -6.0f, 1.0f, 0.501f }, Case { 0.0f, 2.0f, 1.0f } })
    {
        SCOPED_TRACE (c.thresholdDb);
        auto module = makeModuleRecord (kind::envelopeFollower, 2, {});
        module.values[3] = c.thresholdDb;
        module.values[4] = c.amount;
        const Painted painted (module);
        // The alpha is part of the match, which keeps the line apart from fills in the full module
        // colour.
        const auto line =
            painted.recorder.fillsOfColour (colourOf (kind::envelopeFollower).withAlpha ((juce::uint8) 0x40));
        ASSERT_EQ (line.size(), 1u);
        EXPECT_NEAR (line.front()->bounds.getY(), strip.getBottom() - c.heightShare * strip.getHeight(),
                     0.6f);
    }
}

TEST (WaveshaperFace, TheDotMarksTheLiveInputOnTheCurve)
{
    // A steady 0.5 into the Waveshaper through the engine: the face puts its dot on the curve at 0.5.
    test::EffectRig rig (kind::waveshaper, 0.0f);
    const auto source = rig.addConstant (0.5f);
    rig.patch.connect (source, signalMathModule::out, rig.effect, 0);
    const auto found = test::playedSnapshot (rig);
    ASSERT_TRUE (found.has_value());
    const auto& module = rig.patch.module (rig.effect);
    const float input = rig.value (source);
    // The snapshot's position carries the input level here, and the face places its dot from it.
    EXPECT_NEAR (found->position, input, 1.0e-6f);

    const Painted live (module, *found, true);
    const auto dots = live.recorder.fillsOfColour (juce::Colour (0xFFECE8DF));
    ASSERT_EQ (dots.size(), 1u);
    // The graph spans y 58 to 158. An input of 0.5 lies three quarters across, at x 200.
    const Rect graph (area.getX(), area.getY() + 18.0f, area.getWidth(), area.getHeight() - 20.0f);
    const auto shape = waveshaperShapeParams (module.values[0], module.values[1]);
    // The curve reaches 38 pixels either side of the centre at y 108, so an output of 1 is drawn
    // at y 70. The same transfer function as in the sound path gives the expected height.
    const float curveY =
        graph.getCentreY()
        - waveshaperTransfer (input, shape, module.values[4] > 0.5f) * graph.getHeight() * 0.38f;
    EXPECT_NEAR (dots.front()->bounds.getCentreX(), graph.getX() + (input + 1.0f) / 2.0f * graph.getWidth(),
                 0.01f);
    EXPECT_NEAR (dots.front()->bounds.getCentreY(), curveY, 0.01f);

    // Without live data there is no dot.
    const Painted still (module, *found, false);
    EXPECT_TRUE (still.recorder.fillsOfColour (juce::Colour (0xFFECE8DF)).empty());
}

TEST (FlangerFace, ANarrowAreaStillDrawsBothSweeps)
{
    const auto module = makeModuleRecord (kind::flanger, 2, {});
    Recorder recorder (100, 100);
    {
        // At 1.2 pixels wide there is hardly room for two points of a curve, yet each sweep must
        // still give one filled shape.
        juce::Graphics g (recorder);
        paintEffectFace (g, { 10.0f, 10.0f, 1.2f, 40.0f }, module, emptyModuleDisplaySnapshot(), false,
                         nullptr);
    }
    EXPECT_EQ (recorder.fillsOfColour (colourOf (kind::flanger)).size(), 1u);
    EXPECT_EQ (recorder.fillsOfColour (juce::Colour (0xFF70C7CA)).size(), 1u);
}

TEST (FlangerFace, PlayingItSweepsAsDeepAsItsAppliedDepth)
{
    // A CV on DEPTH lowers the applied depth to 0.3: the sweeps swing 0.3 of the full swing, not the knob's.
    using namespace flangerModule;
    test::EffectRig rig (kind::flanger, 220.0f, 0.5f);
    rig.param (depth) = 0.8f;
    // The CV has to be patched before the snapshot is played, or the applied depth would stay at
    // the knob's 0.8.
    rig.patch.connect (rig.addConstant (-0.5f), signalMathModule::out, rig.effect, depthCv);
    const auto played = test::playedSnapshot (rig);
    ASSERT_TRUE (played.has_value());
    const auto& module = rig.patch.module (rig.effect);
    // The second painting has no live data, so it falls back to the knob and serves as the
    // comparison.
    const Painted live (module, *played, true), set (module);
    // Without a sweep the swing is 0, which fails the checks below and avoids reading an empty
    // list.
    const auto swingOf = [] (const Painted& p)
    {
        const auto sweeps = p.recorder.fillsOfColour (colourOf (kind::flanger));
        return sweeps.empty() ? 0.0f : sweeps[0]->bounds.getHeight();
    };
    // Full depth swings 0.8 of the height less its margins, plus the line's width.
    const float full = 0.8f * (area.getHeight() - 4.0f);
    EXPECT_NEAR (swingOf (set), 0.8f * full, 3.0f);
    EXPECT_NEAR (swingOf (live), 0.3f * full, 3.0f);
}
} // namespace
} // namespace nodewharf
