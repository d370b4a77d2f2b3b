/*
 * Checks the level meters on the faces that carry audio between the patch and the host: the
 * output, the sidechain input and the multi-output. One test plays a real patch and compares the
 * painted meter with the audio that came out; the others feed hand-made snapshots to the painter
 * or to the repaint rule. The bar in an output's meter shows the RMS level, while the marker and
 * the decibel readout show the peak. The helpers locate these parts by where they lie, so they
 * repeat the painter's layout.
 */
#include "faces/HostIoFaces.h"

#include "catalogue/ValueTexts.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/model/FaceValues.h"
#include "faces/support/ShownPatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

/** The meter of side `side` of an output's display. */
Rect outputMeter (Kind k, int side)
{
    // The two rows lie evenly about the display's middle: side 0 covers 16.5 to 6.5 units above it
    // and side 1 covers 6.5 to 16.5 below. The 68 units taken off the width are 14 on the left and
    // 54 on the right, where the readout stands.
    const auto g = getDisplayBounds (k).reduced (7.0f, 6.0f);
    return { g.getX() + 14.0f, g.getCentreY() - 18.5f + 23.0f * (float) side + 2.0f, g.getWidth() - 68.0f,
             10.0f };
}

/** The gradient bar drawn in a meter, empty when none. */
Rect barIn (const Recorder& r, Rect meter)
{
    for (const auto& e : r.entries())
        if (e.kind == Recorder::Kind::fill && e.gradient && meter.expanded (0.5f).contains (e.bounds))
            return e.bounds;
    return {};
}

/** The text drawn in a row whose middle lies at `y`, right of `x`. */
juce::String readoutAt (const Recorder& r, float x, float y)
{
    for (const auto* t : r.texts())
        if (t->bounds.getX() > x && std::abs (t->bounds.getCentreY() - y) < 4.0f)
            return t->text;
    return {};
}

TEST (HostIoFaces, TheOutputsMetersShowTheLevelItPlays)
{
    // One cycle of each sine per block, so that a block's mean square is the sine's.
    constexpr float hz = 48000.0f / (float) test::ShownPatch::blockSamples;
    test::ShownPatch shown;
    const auto output = shown.patch.add (kind::output);
    // The sides get different levels so that swapped channels would fail.
    const float amplitudes[] = { 0.5f, 0.125f };
    for (int side = 0; side < 2; ++side)
    {
        const auto lfo = shown.addLfo (hz);
        shown.patch.module (lfo).values[lfoModule::depth] = amplitudes[side];
        shown.patch.connect (lfo, lfoModule::mix, output, side);
    }
    // The oscillators are set and connected before the patch starts playing.
    shown.start();
    shown.play (60);

    const auto& main = shown.harness.main;
    const auto painted = test::paintedFaceBody (shown.patch.module (output), shown.snapshot (output));
    for (int side = 0; side < 2; ++side)
    {
        SCOPED_TRACE (side == 0 ? "left" : "right");
        // Both expected figures come from the output buffer itself and not from the amplitudes set
        // above, so gain changes along the way don't matter.
        const auto played = main.getMagnitude (side, 0, main.getNumSamples());
        const auto rms = main.getRMSLevel (side, 0, main.getNumSamples());
        // A silent buffer would send the logarithm below to minus infinity.
        ASSERT_GT (played, 0.01f);
        const auto meter = outputMeter (kind::output, side);
        EXPECT_NEAR (barIn (*painted, meter).getWidth(), meterFraction (rms) * meter.getWidth(), 0.5f);
        const auto readout = readoutAt (*painted, meter.getRight(), meter.getCentreY());
        // The readout is rounded to two decimals, which the tolerance of 0.011 dB allows for.
        EXPECT_NEAR (readout.getDoubleValue(), 20.0 * std::log10 (played), 0.011) << readout;
    }
}

TEST (HostIoFaces, AnOutputsPeakMarksItsMeterAndReadsOutInDecibels)
{
    struct Case
    {
        Kind kind;
        float peak, rms;
        const char* readout;
        juce::Colour marker;
    };
    const auto text = ui::palette::brightText.withAlpha (0.85f);
    const auto overload = ui::facePalette::hostIoFaces::overload;
    // Full scale already counts as overload, and a peak of 2 reads 20 * log10(2) = 6.02. The floor
    // is 0.001, or -60 dB: a peak just above it reads -59.17, while one exactly on it reads "--"
    // and has no marker.
    const Case cases[] = {
        { kind::output, 1.0f, 0.7f, "0", overload },
        { kind::output, 2.0f, 1.4f, "6.02", overload },
        { kind::output, 0.5f, 0.35f, "-6.02", text },
        { kind::sidechainInput, 0.0011f, 0.0005f, "-59.17", text },
        { kind::sidechainInput, 0.001f, 0.0f, "--", juce::Colour() },
        { kind::output, 0.0f, 0.0f, "--", juce::Colour() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.readout);
        const auto module = makeModuleRecord (c.kind, 2, {});
        ModuleDisplaySnapshot block;
        block.moduleId = module.id;
        block.peakLeft = c.peak;
        block.rmsLeft = c.rms;
        const auto painted = test::paintedFaceBody (module, block);
        const auto meter = outputMeter (c.kind, 0);
        EXPECT_EQ (readoutAt (*painted, meter.getRight(), meter.getCentreY()), c.readout);
        // The bar has the same floor but follows the RMS alone, so the fourth case has a marker
        // and a readout without a bar.
        EXPECT_EQ (barIn (*painted, meter).isEmpty(), c.rms <= 0.001f);
        const auto markers = painted->fillsOfColour (c.marker);
        // A transparent colour in the table means that no marker is expected, so its position is
        // not checked.
        if (! c.marker.isTransparent())
        {
            ASSERT_EQ (markers.size(), 1u);
            // The marker travels 2 units less than the meter's width, which keeps it inside the
            // meter at the right-hand end.
            EXPECT_NEAR (markers[0]->bounds.getX(),
                         meter.getX() + meterFraction (c.peak) * (meter.getWidth() - 2.0f), 0.01f);
        }
        // The right side is silent: its readout reads "--".
        const auto right = outputMeter (c.kind, 1);
        EXPECT_EQ (readoutAt (*painted, right.getRight(), right.getCentreY()), "--");
    }
}

TEST (HostIoFaces, TheMultiOutsMetersStandUnderTheirBusesSockets)
{
    const auto module = makeModuleRecord (kind::multiOut, 3, {});
    const auto accent = juce::Colour (findModuleDescriptor (kind::multiOut)->colour);
    // Levels and peaks are stored two per bus, left then right, counted from zero: index 5 is the
    // right side of bus 3 and index 6 the left side of bus 4.
    ModuleDisplaySnapshot block;
    block.moduleId = module.id;
    block.busLevels[0] = 1.0f; // bus 1 left at full scale
    block.busLevels[5] = 0.5f; // bus 3 right at -6 dB
    block.busPeaks[5] = 1.0f;
    block.busPeaks[6] = 0.25f;
    const auto painted = test::paintedFaceBody (module, block);
    const auto layout = getSocketLayout (module);
    const auto picture = getDisplayBounds (kind::multiOut).reduced (7.0f, 6.0f);

    const auto levels = painted->fillsOfColour (accent);
    // Exactly the two channels with a level have a bar; the silent ones draw none in this colour.
    ASSERT_EQ (levels.size(), 2u);
    const float full = picture.getHeight() - 8.0f;
    for (const auto& [channel, level] : { std::pair { 0, 1.0f }, std::pair { 5, 0.5f } })
    {
        SCOPED_TRACE (channel);
        const auto socket = getSocketBoundsInRow (layout, channel, false);
        // Bars are matched to sockets by their horizontal centres. The result is dereferenced
        // directly, so the search relies on each of the two channels having its bar.
        const auto* bar =
            *std::find_if (levels.begin(), levels.end(),
                           [&] (const Recorder::Entry* e)
                           { return std::abs (e->bounds.getCentreX() - socket.getCentreX()) < 0.5f; });
        EXPECT_NEAR (bar->bounds.getHeight(), full * meterFraction (level), 0.01f);
        // Bars grow upwards from a common base 4 units above the picture's lower edge, so only
        // their height depends on the level.
        EXPECT_NEAR (bar->bounds.getBottom(), picture.getY() + 4.0f + full, 0.01f);
    }
    const auto overload = painted->fillsOfColour (ui::facePalette::hostIoFaces::overload);
    ASSERT_EQ (overload.size(), 1u);
    EXPECT_NEAR (overload[0]->bounds.getCentreX(), getSocketBoundsInRow (layout, 5, false).getCentreX(),
                 0.01f);
    // A peak at full scale stands at the very top of the meter and takes the overload colour even
    // though that channel's level is only 0.5.
    EXPECT_NEAR (overload[0]->bounds.getY(), picture.getY() + 4.0f, 0.01f);
    EXPECT_EQ (painted->fillsOfColour (ui::palette::brightText).size(), 1u) << "bus 4's left peak";
    // Every bus has its strip behind its pair of meters.
    EXPECT_EQ (painted->fillsOfColour (accent.withAlpha (0.05f)).size(), 9u);
    // Nine buses with two channels each give 18 meter backgrounds, drawn whether or not there is a
    // level.
    EXPECT_EQ (painted->fillsOfColour (accent.withAlpha (0.1f)).size(), 18u);
}

TEST (HostIoFaces, OnlyTheSideOrTheBusWhoseLevelMovedRepaints)
{
    RepaintContext live;
    live.live = live.wasLive = true;
    const auto output = makeModuleRecord (kind::output, 1, {});
    ModuleDisplaySnapshot before, after;
    before.moduleId = after.moduleId = output.id;
    // The rule is taken from the face table, so the test also covers that the output's face is
    // registered with one.
    const auto rule = faceOf (kind::output).addRepaintRegions;
    RepaintRegions out;
    rule (output, before, after, live, out);
    EXPECT_EQ (out.count, 0);
    after.rmsRight = 0.2f;
    rule (output, before, after, live, out);
    // The same region list was passed to the call that found no change, so a count of 1 comes from
    // this change alone.
    ASSERT_EQ (out.count, 1);
    EXPECT_TRUE (out.areas[0].contains (outputMeter (kind::output, 1)));
    EXPECT_FALSE (out.areas[0].intersects (outputMeter (kind::output, 0)));
    // A level moving under silence shows nothing new.
    after = before;
    after.peakLeft = 0.0005f;
    RepaintRegions quiet;
    rule (output, before, after, live, quiet);
    EXPECT_EQ (quiet.count, 0);

    const auto multi = makeModuleRecord (kind::multiOut, 2, {});
    before.moduleId = after.moduleId = multi.id;
    // Copying from before clears the peak of the last check and brings along the new module id.
    after = before;
    // Index 7 is the right side of bus 4. The region must span both of that bus's channels, 6 and
    // 7, and stop short of channel 5, which belongs to bus 3.
    after.busPeaks[7] = 0.5f;
    RepaintRegions bus;
    faceOf (kind::multiOut).addRepaintRegions (multi, before, after, live, bus);
    ASSERT_EQ (bus.count, 1);
    const auto layout = getSocketLayout (multi);
    EXPECT_TRUE (
        bus.areas[0].getHorizontalRange().contains (getSocketBoundsInRow (layout, 6, false).getCentreX()));
    EXPECT_TRUE (
        bus.areas[0].getHorizontalRange().contains (getSocketBoundsInRow (layout, 7, false).getCentreX()));
    EXPECT_FALSE (
        bus.areas[0].getHorizontalRange().contains (getSocketBoundsInRow (layout, 5, false).getCentreX()));
}
} // namespace
} // namespace nodewharf
