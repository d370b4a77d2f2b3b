/*
 * Paints the digitimer face, its LED counter and its single controls into recording contexts, then
 * counts and places the recorded fills, texts and layers. Two helpers supply a module and a
 * snapshot that the tests alter a value at a time, so each case differs from the running, live
 * state in one known way. The last test paints nothing: it hands pairs of snapshots to the face's
 * repaint rule and looks at the regions that come back.
 */
#include "faces/DigitimerFace.h"

#include "catalogue/entries/SequencerIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FaceRepaint.h"
#include "faces/KindFace.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/PanelGeometry.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;
namespace pins = pinSequencer4030Module;

// The checks find segments and playheads by exact colour, so a change of these colours in the face
// has to be repeated here.
const juce::Colour segmentLit { 0xffff2854 };
const juce::Colour segmentDark { 0xff49131d };
const juce::Colour playhead { 0x1f92dfa4 };

ModuleRecord digitimer (bool running = true)
{
    auto module = makeModuleRecord (kind::pinSequencer4030, 1, {});
    module.values[pins::run] = running ? 1.0f : 0.0f;
    return module;
}

/** Lanes A to D at steps 2, -1, 17 and 0, having counted 7, 42, 1234 and 0 cycles. */
ModuleDisplaySnapshot playing()
{
    ModuleDisplaySnapshot s;
    s.moduleId = 1;
    s.inputValues = { 2.0f, -1.0f, 17.0f, 0.0f, 7.0f, 42.0f, 1234.0f, 0.0f };
    return s;
}

// Paints one whole face on construction. The Graphics object ends with the constructor, while the
// recording stays readable for as long as this object lives.
struct PaintedFace
{
    Recorder context { 1000, 600 };

    PaintedFace (const ModuleRecord& module, const ModuleDisplaySnapshot& s, bool live)
    {
        juce::Graphics g (context);
        paintDigitimerFace (g, module, s, live);
    }

    int lit() const { return (int) context.fillsOfColour (segmentLit).size(); }
    int dark() const { return (int) context.fillsOfColour (segmentDark).size(); }
    // The pointers lead into the context's recording, so they must not outlive this object.
    std::vector<const Recorder::Entry*> playheads() const { return context.fillsOfColour (playhead); }
};
} // namespace

TEST (DigitimerFace, TheCounterShowsFourDigitsLitWhilePowered)
{
    struct Case
    {
        int value;
        bool powered;
        int lit;
    };
    const Case cases[] = {
        // 0000 and 0250: 6 + 6 + 6 + 6 and 6 + 5 + 5 + 6.
        { 0, true, 24 },
        { 250, true, 22 },
        // Only the first four characters of 12345: 1234.
        { 12345, true, 2 + 5 + 5 + 4 },
        { 250, false, 0 },
        // A minus sign lights nothing: -7 shows "-7" padded to "00-7".
        { -7, true, 6 + 6 + 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        Recorder context (400, 200);
        juce::Graphics g (context);
        paintDigitimerLedDisplay (g, { 20, 20, 110, 48 }, c.value, c.powered);
        const auto lit = (int) context.fillsOfColour (segmentLit).size();
        EXPECT_EQ (lit, c.lit);
        // Each of the four digits has seven segments, and the lit and dark ones together must make
        // 28. For 250 that is 22 lit and 6 dark; without power all 28 are dark.
        EXPECT_EQ (lit + (int) context.fillsOfColour (segmentDark).size(), 4 * 7);
    }
}

TEST (DigitimerFace, CountersAndPlayheadsFollowTheLiveSequencer)
{
    {
        SCOPED_TRACE ("live and running");
        // The four counters expected below add up to 21 + 21 + 16 + 24 = 82 lit segments.
        const PaintedFace face (digitimer(), playing(), true);
        // 0007, 0042, 1234 and 0000.
        EXPECT_EQ (face.lit(), (6 + 6 + 6 + 3) + (6 + 6 + 4 + 5) + (2 + 5 + 5 + 4) + 24);
        const auto heads = face.playheads();
        // Lane B's step -1 shows no playhead; lane C's 17 stands on its last pin.
        ASSERT_EQ (heads.size(), 3u);
        // Pairs of lane and pin in the order the playheads are drawn. Lane 1 is absent because its
        // step is -1, and step 17 is held to pin 15.
        const std::pair<int, int> shown[] = { { 0, 2 }, { 2, 15 }, { 3, 0 } };
        for (size_t i = 0; i < heads.size(); ++i)
            EXPECT_TRUE (heads[i]->bounds.contains (
                getControlBounds (kind::pinSequencer4030, pins::pinParam (shown[i].first, shown[i].second))))
                << i;
    }
    {
        SCOPED_TRACE ("display off");
        const PaintedFace face (digitimer(), playing(), false);
        // Without live data the snapshot's counts are ignored and all four counters read 0000,
        // which lights 24 segments each.
        EXPECT_EQ (face.lit(), 4 * 24);
        EXPECT_TRUE (face.playheads().empty());
    }
    {
        SCOPED_TRACE ("stopped");
        const PaintedFace face (digitimer (false), playing(), true);
        // The limit of 72 lies below both the 82 segments of the snapshot's counts and the 96 of
        // four zeros. It asks for lit counters without fixing what they show.
        EXPECT_GT (face.lit(), 4 * 18);
        EXPECT_TRUE (face.playheads().empty());
    }
    {
        SCOPED_TRACE ("bypassed");
        auto module = digitimer();
        module.bypassed = true;
        const PaintedFace face (module, playing(), true);
        EXPECT_EQ (face.lit(), 0);
        // Four counters of four digits with seven segments each: all 112 are still drawn, but
        // dark.
        EXPECT_EQ (face.dark(), 4 * 4 * 7);
        EXPECT_TRUE (face.playheads().empty());
    }
}

TEST (DigitimerFace, ALaneShowsItsTimeWheelsOrItsDivision)
{
    struct Case
    {
        float time;
        bool synced;
        // Compared only in the unsynced cases; the synced one checks just the number of texts.
        juce::StringArray shown;
    };
    const Case cases[] = {
        { 250.0f, false, { "0", "0", "2", "5", "0", "ms" } },
        { 10000.0f, false, { "1", "0", "0", "0", "0", "ms" } },
        { 250.0f, true, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.time);
        auto module = digitimer();
        module.values[pins::timeParam (1)] = c.time;
        module.values[pins::syncParam (1)] = c.synced ? 1.0f : 0.0f;
        // The time and the division of a lane are painted in turn for each case, since the sync
        // switch decides which of the two shows.
        for (const auto n : { pins::timeParam (1), pins::divisionParam (1) })
        {
            Recorder context (1000, 600);
            juce::Graphics g (context);
            paintDigitimerControl (g, module, n, false, false);
            juce::StringArray texts;
            for (const auto* text : context.texts())
                texts.add (text->text);
            // True when the control and the switch agree: the division with sync on, or the time
            // with sync off.
            const bool shownControl = (n == pins::divisionParam (1)) == c.synced;
            // A hidden control may still record fills, as long as it records no text.
            if (! shownControl)
                EXPECT_TRUE (context.entries().empty() || texts.isEmpty()) << texts.joinIntoString (" ");
            else if (c.synced)
                EXPECT_EQ (texts.size(), 1) << texts.joinIntoString (" ");
            else
                EXPECT_EQ (texts, c.shown);
        }
    }
}

TEST (DigitimerFace, ABypassedDigitimerDrawsItsControlsAtHalfOpacity)
{
    const juce::Colour inserted { 0xff48ad80 };
    for (const bool bypassed : { false, true })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "active");
        auto module = digitimer();
        module.bypassed = bypassed;
        module.values[pins::pinParam (0, 3)] = 1.0f;
        Recorder context (1000, 600);
        juce::Graphics g (context);
        paintDigitimerControl (g, module, pins::pinParam (0, 3), false, false);
        // The pin is found in its full colour in both cases, so the dimming must come from the
        // layer and not from the pin's own colour.
        EXPECT_EQ (context.fillsOfColour (inserted).size(), 1u);
        const auto layers = context.ofKind (Recorder::Kind::beginLayer);
        ASSERT_EQ (layers.size(), bypassed ? 1u : 0u);
        if (bypassed)
        {
            // A colour keeps its alpha in eight bits, so one half reads back as about 0.498 or
            // 0.502.
            EXPECT_NEAR (layers[0]->colour.getFloatAlpha(), 0.5f, 0.01f);
        }
        // Everything the control draws lies inside its layer.
        EXPECT_EQ (context.ofKind (Recorder::Kind::endLayer).size(), layers.size());
    }
}

TEST (DigitimerFace, AStoppedEngineRepaintsNothing)
{
    const auto& face = faceOf (kind::pinSequencer4030);
    // The rule is a pointer that is called below, so a missing one has to end the test here.
    ASSERT_NE (face.addRepaintRegions, nullptr);
    const auto module = digitimer();
    RepaintContext live;
    live.live = live.wasLive = true;
    // Comparing a snapshot with itself leaves no movement to repaint, even in a live context.
    const auto still = playing();
    RepaintRegions none;
    face.addRepaintRegions (module, still, still, live, none);
    EXPECT_EQ (none.count, 0);

    auto stepped = still;
    // Moves the first lane from step 2 to step 3 and leaves the counts alone.
    stepped.inputValues[0] = 3.0f;
    RepaintRegions moved;
    face.addRepaintRegions (module, still, stepped, live, moved);
    // Further regions are allowed, but the first alone must cover x 287 to 777 and y 92 to 375.
    ASSERT_GE (moved.count, 1);
    // The counters and the pin board lie in the display.
    EXPECT_TRUE (moved.areas[0].contains (juce::Rectangle<float> (287.0f, 92.0f, 490.0f, 283.0f)));
}
} // namespace nodewharf
