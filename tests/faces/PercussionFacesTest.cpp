/*
 * Checks the drum faces' hit preview, a picture of one hit rendered into a DrumPreviewCache, and
 * the face that draws it. The preview is first compared with what the engine plays for the same
 * module, then rendered again with changed parameters. The last test paints a face from a filled
 * cache and a snapshot set by hand, so the cache has to be rendered before the face is painted.
 */
#include "faces/PercussionFaces.h"

#include "catalogue/entries/PercussionIndexes.h"
#include "document/DefaultPatches.h"
#include "document/RecordHelpers.h"
#include "engine/support/EffectRig.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/EditorPalette.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

/** Pearson correlation of two series of one length. */
double correlation (const std::vector<double>& a, const std::vector<double>& b)
{
    // Subtracting the means and dividing by the spreads removes offset and scale, so the result
    // compares shapes and not loudness. Both series must have the same length, and a constant one
    // gives 0 / 0, which is NaN and fails the comparison with 0.95.
    const double n = (double) a.size();
    const double ma = std::accumulate (a.begin(), a.end(), 0.0) / n,
                 mb = std::accumulate (b.begin(), b.end(), 0.0) / n;
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt (aa * bb);
}

TEST (PercussionFaces, TheHitPictureFollowsTheKickTheEnginePlays)
{
    using namespace kickModule;
    test::EffectRig rig (kind::kick, 0.0f);
    rig.param (Param::decay) = 0.3f;
    // A constant 1 serves as a gate that opens once and stays open, so a single hit is heard.
    const auto gate = rig.addConstant (1.0f);
    rig.patch.connect (gate, 0, rig.effect, Input::trigger);
    rig.start();
    DrumPreviewCache cache;
    renderDrumHitPreview (cache, rig.patch.module (rig.effect));
    ASSERT_TRUE (cache.valid);
    EXPECT_FLOAT_EQ (cache.durations[0], 0.3f);

    // 0.3 s at 48000 samples a second is 14400 samples, the same span that the preview covers.
    const int n = (int) std::ceil (0.3 * 48000.0);
    const auto played = rig.render (n, Output::out);
    std::vector<double> heard (DrumPreviewCache::binCount, 0.0), drawn (DrumPreviewCache::binCount, 0.0);
    for (int j = 0; j < n; ++j)
    {
        // The product is formed in 64 bits and j stays below n, so the index stays below binCount.
        // Each bin keeps its highest absolute sample.
        auto& bin = heard[(size_t) ((int64_t) j * DrumPreviewCache::binCount / n)];
        bin = std::max (bin, (double) std::abs (played[(size_t) j]));
    }
    for (int b = 0; b < DrumPreviewCache::binCount; ++b)
        drawn[(size_t) b] = std::max (-cache.minBins[0][(size_t) b], cache.maxBins[0][(size_t) b]);
    EXPECT_GT (correlation (heard, drawn), 0.95);

    // The picture is loud where the hit is and fades with it.
    const auto bounds = cache.paths[0].getBounds();
    EXPECT_NEAR (bounds.getX(), 0.0f, 1e-4f);
    EXPECT_NEAR (bounds.getRight(), 1.0f, 1e-4f);
    // The path runs from 0 to 1 across, and upward is negative, so a loud hit reaches beyond -0.5.
    EXPECT_LT (bounds.getY(), -0.5f);
}

TEST (PercussionFaces, RenderingFollowsTheParametersOnly)
{
    auto module = makeModuleRecord (kind::snare, 1, {});
    module.values[1] = 0.001f;
    DrumPreviewCache cache;
    renderDrumHitPreview (cache, module);
    // A decay shorter than 256 samples renders 256, one to a bin: the duration is kept as set.
    EXPECT_FLOAT_EQ (cache.durations[0], 0.001f);
    // The path is copied because the next call renders into the same cache.
    const auto first = cache.paths[0];
    renderDrumHitPreview (cache, module);
    EXPECT_EQ (cache.paths[0], first);

    module.values[5] = 0.0f; // level 0: a flat picture
    renderDrumHitPreview (cache, module);
    EXPECT_EQ (cache.level, 0.0f);
    EXPECT_EQ (cache.paths[0].getBounds().getHeight(), 0.0f);
}

TEST (PercussionFaces, TheFaceDrawsThePlayheadAndTheLitPad)
{
    auto module = makeModuleRecord (kind::tinware, 1, {});
    DrumPreviewCache cache;
    renderDrumHitPreview (cache, module);
    ModuleDisplaySnapshot block;
    block.moduleId = module.id;
    block.state = 2; // the open voice sounds
    // Index 1 is the open voice, and half its duration puts the playhead at half the picture's
    // width.
    block.position = cache.durations[1] / 2.0f;
    block.progress = 0.25f;

    Recorder recorder (600, 400);
    {
        juce::Graphics g (recorder);
        paintDrumFace (g, module, block, true, cache, -1, 0);
    }
    const auto d = getDisplayBounds (kind::tinware);
    // These lines repeat the face's layout: 10 in from the left, 114 and 20 taken off the width,
    // and the open voice's lane 53 below the closed one. The bounds are compared exactly, hence
    // the same rounding of the line.
    const float x = d.getX() + 10.0f, w = std::max (0.0f, d.getWidth() - 114.0f - 20.0f);
    const float line = std::round (x + w * 0.5f);
    const float openTop = d.getY() + 8.0f + 53.0f;
    // The closed lane is searched at the same x, since a playhead there would mean that both
    // voices were drawn as sounding.
    bool playhead = false, closedPlayhead = false;
    for (const auto* f : recorder.fills())
        if (f->bounds == Rect (line, openTop, 1.0f, 41.0f))
            playhead = true;
        else if (f->bounds == Rect (line, d.getY() + 8.0f, 1.0f, 41.0f))
            closedPlayhead = true;
    EXPECT_TRUE (playhead);
    EXPECT_FALSE (closedPlayhead);
    ASSERT_NE (recorder.findText ("CLOSED"), nullptr);
    ASSERT_NE (recorder.findText ("OPEN"), nullptr);

    // Bypassed: "BYPASSED", no picture, grey labels.
    module.bypassed = true;
    Recorder bypassed (600, 400);
    {
        juce::Graphics g (bypassed);
        paintDrumFace (g, module, block, true, cache, -1, 0);
    }
    ASSERT_NE (bypassed.findText ("BYPASSED"), nullptr);
    EXPECT_EQ (bypassed.findText ("OPEN")->colour, ui::palette::disabledCross);
}
} // namespace
} // namespace nodewharf
