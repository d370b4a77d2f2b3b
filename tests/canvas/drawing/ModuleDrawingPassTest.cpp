#include "canvas/drawing/ModuleDrawingPass.h"

#include "canvas/ControlGeometry.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "faces/ControllerFaces.h"
#include "faces/ModulatorFaces.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

constexpr int canvasSize = 1600;

/** A few modules, the pass and the canvas values it reads; paints through the canvas's transform. */
struct PassRig
{
    explicit PassRig (int64_t budget = ModuleImageCache::moduleImageBudget)
        : pass (budget)
    {
        inputs.canvasBounds = { canvasSize, canvasSize };
        inputs.selection = &selection;
        inputs.snapshots = &buffer;
        inputs.patchedInputMask = [this] (int32_t id) { return patched.count (id) != 0 ? patched[id] : 0u; };
        inputs.moduleScreenBounds = [this] (int32_t id)
        {
            for (const auto& m : modules)
                if (m.id == id)
                    return getModuleRectangle (m).transformedBy (view());
            return Rect();
        };
    }

    ModuleRecord& add (Kind k, float x, float y)
    {
        modules.push_back (makeModuleRecord (k, (int32_t) modules.size() + 1, {}));
        modules.back().x = x;
        modules.back().y = y;
        return modules.back();
    }

    /** Gives the module a live snapshot in slot `slot` showing `step`. */
    void makeLive (const ModuleRecord& module, int slot, int step)
    {
        inputs.liveDisplay = true;
        buffer.moduleIds[(size_t) slot] = module.id;
        auto& s = buffer.slots[(size_t) slot];
        s.moduleId = module.id;
        s.instanceToken = module.instanceToken;
        s.state = step;
    }

    juce::AffineTransform view() const
    {
        return juce::AffineTransform::scale (inputs.zoom).translated (inputs.panX, inputs.panY);
    }

    void paintInto (juce::Graphics& g, const juce::RectangleList<int>& clip)
    {
        g.reduceClipRegion (clip);
        g.addTransform (view());
        for (const auto& m : modules)
            pass.paintModule (g, m, inputs);
    }

    std::unique_ptr<Recorder> record (juce::Rectangle<int> clip = { canvasSize, canvasSize })
    {
        auto recorder = std::make_unique<Recorder> (canvasSize, canvasSize);
        juce::Graphics g (*recorder);
        paintInto (g, clip);
        return recorder;
    }

    juce::Image picture (const juce::RectangleList<int>& clip = juce::Rectangle<int> (canvasSize, canvasSize))
    {
        return test::paintImage (
            canvasSize, canvasSize, [&] (juce::Graphics& g) { paintInto (g, clip); }, juce::Colours::black);
    }

    int64_t sumOfImages() const
    {
        int64_t sum = 0;
        for (const auto& [id, entry] : pass.getCache().getEntries())
            sum += entry.bytes();
        return sum;
    }

    ModuleDrawingPass pass;
    ModuleDrawingInputs inputs;
    std::vector<ModuleRecord> modules;
    std::set<int32_t> selection;
    std::map<int32_t, uint32_t> patched;
    DisplaySnapshotBuffer buffer;
};

int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! test::isNear (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++count;
    return count;
}

TEST (ModuleDrawingPass, AModuleOutsideTheClipDrawsNothingNotEvenItsMarks)
{
    PassRig rig;
    auto& pattern = rig.add (kind::patternBuilder, 900.0f, 900.0f);
    pattern.values[patternBuilderModule::run] = 1.0f;
    rig.makeLive (pattern, 0, 3);

    const auto recorder = rig.record ({ 0, 0, 400, 400 });
    EXPECT_TRUE (recorder->fills().empty());
    EXPECT_TRUE (recorder->ofKind (Recorder::Kind::image).empty());
    EXPECT_TRUE (recorder->texts().empty());
    EXPECT_EQ (rig.pass.getCounters().culled, 1);
    EXPECT_TRUE (rig.pass.getCache().getEntries().empty());
}

TEST (ModuleDrawingPass, PointerSelectionLearnAndSomeKindsDrawDirectly)
{
    struct Case
    {
        const char* name;
        Kind kind;
        std::function<void (ModuleDrawingInputs&, std::set<int32_t>&)> set;
        bool direct;
    };
    const auto none = [] (ModuleDrawingInputs&, std::set<int32_t>&) {};
    const std::vector<Case> cases {
        { "plain", kind::filter, none, false },
        { "hovered", kind::filter, [] (ModuleDrawingInputs& i, std::set<int32_t>&) { i.hoveredModule = 1; },
          true },
        { "dragged control", kind::filter,
          [] (ModuleDrawingInputs& i, std::set<int32_t>&) { i.activeControlModule = 1; }, true },
        { "value flash", kind::filter,
          [] (ModuleDrawingInputs& i, std::set<int32_t>&) { i.flashingValueModule = 1; }, true },
        { "selected", kind::filter, [] (ModuleDrawingInputs&, std::set<int32_t>& s) { s.insert (1); }, true },
        { "note learn", kind::filter,
          [] (ModuleDrawingInputs& i, std::set<int32_t>&) { i.noteLearnModule = 1; }, true },
        { "another module hovered", kind::filter,
          [] (ModuleDrawingInputs& i, std::set<int32_t>&) { i.hoveredModule = 2; }, false },
        { "host", kind::host, none, true },
        { "snapshot switch", kind::snapshotSwitch, none, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PassRig rig;
        rig.add (c.kind, 20.0f, 20.0f);
        c.set (rig.inputs, rig.selection);
        const auto recorder = rig.record();
        EXPECT_EQ (rig.pass.getCounters().direct, c.direct ? 1 : 0);
        EXPECT_EQ (rig.pass.getCounters().renders, c.direct ? 0 : 1);
        EXPECT_EQ (recorder->ofKind (Recorder::Kind::image).empty(), c.direct);
    }
}

TEST (ModuleDrawingPass, TheCachedImageOutlivesADirectSpellAndIsReusedAfterIt)
{
    PassRig rig;
    rig.add (kind::filter, 20.0f, 20.0f);
    rig.record();
    rig.inputs.hoveredModule = 1;
    rig.record();
    rig.inputs.hoveredModule = 0;
    rig.record();

    const auto& counters = rig.pass.getCounters();
    EXPECT_EQ (counters.renders, 1);
    EXPECT_EQ (counters.direct, 1);
    EXPECT_EQ (counters.hits, 1);

    rig.modules[0].values[0] += 0.25f;
    rig.record();
    EXPECT_EQ (counters.renders, 2) << "a changed record re-renders";
}

TEST (ModuleDrawingPass, ACachedModuleLooksLikeTheDirectlyDrawnOneAtDevicePixels)
{
    for (const float zoom : { 1.0f, 0.75f, 1.5f })
    {
        SCOPED_TRACE (zoom);
        const auto paintWith = [zoom] (bool direct)
        {
            PassRig rig;
            rig.inputs.zoom = zoom;
            rig.inputs.panX = 13.3f;
            rig.inputs.panY = 7.6f;
            rig.add (kind::filter, 40.25f, 30.5f);
            rig.inputs.noteLearnModule = direct ? 1 : 0;
            return rig.picture();
        };
        const auto cached = paintWith (false), direct = paintWith (true);
        const auto area = getModuleRectangle (makeModuleRecord (kind::filter, 1, {}))
                              .withPosition (40.25f, 30.5f)
                              .transformedBy (juce::AffineTransform::scale (zoom).translated (13.3f, 7.6f))
                              .getSmallestIntegerContainer();
        EXPECT_LT (differingPixels (cached, direct, area, 24), area.getWidth() * area.getHeight() / 200);
    }
}

TEST (ModuleDrawingPass, ACachedImageIsCopiedOntoDevicePixelsUnchanged)
{
    // Zooms and places whose image origins come out a rounding error off a device pixel through the
    // canvas's transform: the image must still be copied, not resampled.
    for (const float zoom : { 0.0505f, 0.0837f, 0.1313f, 0.3f, 0.75f, 1.1f })
        for (int step = 0; step < 40; ++step)
        {
            const auto x = 40.0f + 9.37f * (float) step, y = 30.0f + 4.23f * (float) step;
            PassRig rig;
            rig.inputs.zoom = zoom;
            rig.inputs.panX = 13.3f + 0.71f * (float) step;
            rig.inputs.panY = 7.6f + 1.37f * (float) step;
            rig.add (kind::filter, x, y);
            const auto painted = rig.picture();
            const auto& entries = rig.pass.getCache().getEntries();
            ASSERT_EQ (entries.size(), 1u);
            const auto& content = entries.begin()->second.content;

            // The origin snapped to a device pixel, three pixels out from the panel.
            const auto p = juce::Point<float> (rig.inputs.panX / zoom, rig.inputs.panY / zoom);
            const auto left = (int) std::floor ((p.x + x) * zoom) - 3;
            const auto top = (int) std::floor ((p.y + y) * zoom) - 3;
            const auto copied = test::paintImage (
                canvasSize, canvasSize, [&] (juce::Graphics& g) { g.drawImageAt (content, left, top); },
                juce::Colours::black);
            const juce::Rectangle<int> area (left, top, content.getWidth(), content.getHeight());
            EXPECT_EQ (differingPixels (painted, copied, area, 0), 0) << zoom << " " << x << " " << y;
        }
}

TEST (ModuleDrawingPass, UnderManyRectanglesADirectDrawingFillsThemAsAWholeRepaint)
{
    // As a live frame asks: small areas inside the module, ending short of its right edge, and others away
    // from it, one of them the clip's last column.
    juce::RectangleList<int> clip;
    for (const auto& r : { juce::Rectangle<int> (52, 40, 30, 14),
                           { 70, 90, 9, 30 },
                           { 20, 20, 6, 60 },
                           { 900, 500, 40, 40 },
                           { 600, 1200, 50, 20 } })
        clip.add (r);
    // Selected: its outline reaches the edge of the module's bounds.
    for (const bool selected : { true, false })
    {
        SCOPED_TRACE (selected ? "selected" : "hovered");
        const auto paint = [&] (const juce::RectangleList<int>& area)
        {
            PassRig rig;
            rig.inputs.zoom = 0.37f;
            rig.inputs.panX = 13.3f;
            rig.inputs.panY = 7.6f;
            rig.add (kind::filter, 40.25f, 30.5f);
            if (selected)
                rig.selection.insert (1);
            else
                rig.inputs.hoveredModule = 1;
            auto picture = rig.picture (area);
            EXPECT_EQ (rig.pass.getCounters().direct, 1);
            return picture;
        };
        const auto whole = paint (juce::Rectangle<int> (canvasSize, canvasSize)), live = paint (clip);
        for (const auto& r : clip)
            EXPECT_EQ (differingPixels (whole, live, r, 0), 0) << r.toString();
        juce::RectangleList<int> outside (juce::Rectangle<int> (canvasSize / 2, canvasSize / 2));
        outside.subtract (clip);
        for (const auto& r : outside)
            EXPECT_EQ (test::countPixels (live, r, [] (juce::Colour p) { return p != juce::Colours::black; }),
                       0);
    }
}

TEST (ModuleDrawingPass, AZoomChangeDrawsTheImagesScaledUntilARefreshMakesThemSharp)
{
    PassRig rig;
    rig.add (kind::filter, 0.0f, 0.0f);
    rig.add (kind::oscillator, 600.0f, 0.0f);
    rig.record();
    EXPECT_EQ (rig.pass.getCounters().renders, 2);

    rig.inputs.zoom = 0.5f;
    rig.pass.resetCounters();
    const auto scaled = rig.record();
    EXPECT_EQ (rig.pass.getCounters().renders, 0);
    EXPECT_EQ (rig.pass.getCounters().staleDraws, 2);
    EXPECT_TRUE (rig.pass.hasStaleImages());
    for (const auto& m : rig.modules)
    {
        const auto where = getModuleRectangle (m).transformedBy (rig.view());
        const auto images = scaled->ofKind (Recorder::Kind::image);
        EXPECT_EQ (std::count_if (images.begin(), images.end(),
                                  [&] (const auto* image)
                                  { return image->bounds.expanded (1.0f).contains (where); }),
                   1)
            << "module " << m.id << " is never blank";
    }

    double now = 0.0;
    const auto refresh = rig.pass.refreshStaleImages (
        rig.modules, rig.inputs, {}, [&now] { return now; }, 8.0);
    EXPECT_EQ (refresh.rendered.size(), 2u);
    EXPECT_FALSE (refresh.morePending);
    EXPECT_FALSE (rig.pass.hasStaleImages());
    for (const auto& [id, entry] : rig.pass.getCache().getEntries())
        EXPECT_EQ (entry.key.renderScale, 0.5f);

    rig.pass.resetCounters();
    rig.record();
    EXPECT_EQ (rig.pass.getCounters().hits, 2);
    EXPECT_EQ (rig.pass.getCounters().staleDraws, 0);
}

TEST (ModuleDrawingPass, ImagesOfModulesOffTheCanvasAreEvictedFirst)
{
    PassRig probe;
    probe.add (kind::filter, 0.0f, 0.0f);
    probe.record();
    const auto oneImage = probe.pass.getCache().getTotalBytes();

    // Room for two images and a bit more: a third needs one evicted.
    PassRig rig (oneImage * 2 + oneImage / 10);
    rig.add (kind::filter, 0.0f, 0.0f);
    auto& far = rig.add (kind::filter, 600.0f, 0.0f);
    rig.record();
    far.x = 5000.0f;
    const auto third = rig.add (kind::filter, 0.0f, 600.0f);
    rig.record();
    EXPECT_GT (rig.pass.getCounters().evictions, 0);
    std::vector<int32_t> kept;
    for (const auto& [id, entry] : rig.pass.getCache().getEntries())
        kept.push_back (id);
    EXPECT_EQ (kept, (std::vector<int32_t> { 1, third.id })) << "the image off the canvas goes first";
    EXPECT_EQ (rig.pass.getCache().getTotalBytes(), rig.sumOfImages());
}

TEST (ModuleDrawingPass, EvictionKeepsTheBudgetAndTheTotalMatchesTheImages)
{
    PassRig probe;
    probe.add (kind::filter, 0.0f, 0.0f);
    probe.record();
    PassRig rig (probe.pass.getCache().getTotalBytes() * 3);
    for (int i = 0; i < 8; ++i)
        rig.add (i % 2 == 0 ? kind::filter : kind::oscillator, (float) (i % 4) * 380.0f,
                 (float) (i / 4) * 400.0f);
    for (int round = 0; round < 3; ++round)
    {
        rig.record();
        EXPECT_LE (rig.pass.getCache().getTotalBytes(), rig.pass.getCache().getBudget());
        EXPECT_EQ (rig.pass.getCache().getTotalBytes(), rig.sumOfImages());
    }
    EXPECT_GT (rig.pass.getCounters().evictions, 0);
}

TEST (ModuleDrawingPass, AnImageAboveTheBudgetIsAlwaysDrawnDirectly)
{
    PassRig rig (1000);
    rig.add (kind::filter, 0.0f, 0.0f);
    rig.record();
    rig.record();
    EXPECT_EQ (rig.pass.getCounters().direct, 2);
    EXPECT_TRUE (rig.pass.getCache().getEntries().empty());
}

TEST (ModuleDrawingPass, ARunningStepSequencerRedrawsOnlyItsLiveAreas)
{
    PassRig rig;
    auto& sequencer = rig.add (kind::stepSequencer, 10.0f, 10.0f);
    sequencer.values[stepSequencerModule::run] = 1.0f;
    rig.makeLive (sequencer, 0, 0);
    rig.record();
    const auto& entry = rig.pass.getCache().getEntries().at (sequencer.id);
    EXPECT_TRUE (entry.key.hasLiveParts);
    EXPECT_FALSE (entry.key.cachedLiveMode);
    EXPECT_GE (entry.liveAreas.size(), 32u) << "the 32 step cells";

    rig.buffer.slots[0].state = 5;
    const auto recorder = rig.record();
    EXPECT_EQ (rig.pass.getCounters().renders, 1);
    EXPECT_EQ (rig.pass.getCounters().hits, 1);
    juce::RectangleList<float> live;
    for (const auto& area : entry.liveAreas)
        live.add (area.toFloat().transformedBy (juce::AffineTransform::translation (10.0f, 10.0f)));
    for (const auto* fill : recorder->fills())
        if (! fill->visibleBounds().isEmpty())
        {
            EXPECT_TRUE (live.getBounds().contains (fill->visibleBounds()))
                << fill->visibleBounds().toString();
        }

    // What the live areas show is the current step, as a direct drawing shows it.
    const auto cached = rig.picture();
    rig.inputs.noteLearnModule = sequencer.id;
    const auto direct = rig.picture();
    const auto cell =
        Rect (12.0f + 51.5f * 5.0f, 100.0f, 47.5f, 43.0f).translated (10.0f, 10.0f).toNearestInt();
    EXPECT_LT (differingPixels (cached, direct, cell, 24), cell.getWidth() * cell.getHeight() / 50);
}

TEST (ModuleDrawingPass, OverAStaleImageTheLiveAreasAreDrawnAtTheNewScale)
{
    PassRig rig;
    auto& sequencer = rig.add (kind::stepSequencer, 10.0f, 10.0f);
    sequencer.values[stepSequencerModule::run] = 1.0f;
    rig.makeLive (sequencer, 0, 0);
    rig.inputs.zoom = 1.5f;
    rig.record();

    rig.inputs.zoom = 1.6f;
    rig.buffer.slots[0].state = 5;
    rig.pass.resetCounters();
    const auto stale = rig.picture();
    EXPECT_EQ (rig.pass.getCounters().staleDraws, 1);
    EXPECT_EQ (rig.pass.getCounters().liveAreaRedraws, 1);
    EXPECT_EQ (rig.pass.getCounters().renders, 0);

    // The current step's cell shows as a direct drawing at the new zoom shows it, while the image under it
    // is still the one of the zoom before.
    rig.inputs.noteLearnModule = sequencer.id;
    const auto direct = rig.picture();
    const auto cell = Rect (12.0f + 51.5f * 5.0f, 100.0f, 47.5f, 43.0f)
                          .translated (10.0f, 10.0f)
                          .transformedBy (rig.view())
                          .reduced (2.0f)
                          .toNearestInt();
    EXPECT_EQ (differingPixels (stale, direct, cell, 2), 0);
}

TEST (ModuleDrawingPass, BelowOneDevicePixelLiveChangesRenderIntoTheImage)
{
    PassRig rig;
    rig.inputs.zoom = 0.5f;
    auto& sequencer = rig.add (kind::stepSequencer, 10.0f, 10.0f);
    sequencer.values[stepSequencerModule::run] = 1.0f;
    rig.makeLive (sequencer, 0, 0);
    EXPECT_FALSE (rig.pass.markLiveChange (sequencer.id, { 12.0f, 100.0f, 47.5f, 43.0f })) << "no image yet";
    rig.record();
    const auto& entry = rig.pass.getCache().getEntries().at (sequencer.id);
    EXPECT_TRUE (entry.key.cachedLiveMode);
    EXPECT_TRUE (entry.liveAreas.empty());

    rig.buffer.slots[0].state = 1;
    EXPECT_TRUE (rig.pass.markLiveChange (sequencer.id, { 12.0f, 100.0f, 47.5f, 43.0f }));
    rig.record();
    EXPECT_EQ (rig.pass.getCounters().pendingRedraws, 1);
    EXPECT_EQ (rig.pass.getCounters().renders, 1);
    EXPECT_TRUE (entry.pendingLiveRegion.isEmpty());
    rig.record();
    EXPECT_EQ (rig.pass.getCounters().pendingRedraws, 1) << "nothing pending any more";
}

TEST (ModuleDrawingPass, BelowOneDevicePixelAMovingDisplayIsRedrawnInTheImageAsADirectDrawingShowsIt)
{
    PassRig rig;
    rig.inputs.zoom = 0.5f;
    auto& lfo = rig.add (kind::lfo, 10.0f, 10.0f);
    rig.makeLive (lfo, 0, 0);
    rig.record();
    ASSERT_TRUE (rig.pass.getCache().getEntries().at (lfo.id).key.cachedLiveMode);

    rig.buffer.slots[0].position = 0.6f;
    const auto display = getDisplayBounds (kind::lfo);
    EXPECT_TRUE (rig.pass.markLiveChange (lfo.id, display));
    const auto cached = rig.picture();
    EXPECT_EQ (rig.pass.getCounters().pendingRedraws, 1);
    EXPECT_EQ (rig.pass.getCounters().renders, 1);

    rig.inputs.noteLearnModule = lfo.id;
    const auto direct = rig.picture();
    const auto area = getModuleRectangle (lfo).transformedBy (rig.view()).getSmallestIntegerContainer();
    EXPECT_LT (differingPixels (cached, direct, area, 24), area.getWidth() * area.getHeight() / 100);
}

TEST (ModuleDrawingPass, TheDigitalDelayRingsShowLiveModulationOverItsImage)
{
    const auto fillsWith = [] (float liveShift, int parameterMode, bool& ringsMode)
    {
        PassRig rig;
        auto& delay = rig.add (kind::digitalDelay, 10.0f, 10.0f);
        const auto& inputs = getModuleDescriptor (delay)->inputs;
        const auto port = std::find_if (inputs.begin(), inputs.end(),
                                        [] (const PortSpec& p) { return p.modulatedParameter >= 0; });
        const auto i = (size_t) (port - inputs.begin());
        rig.patched[delay.id] = 1u << i;
        rig.makeLive (delay, 0, 0);
        const auto& spec = getModuleDescriptor (delay)->parameters[(size_t) port->modulatedParameter];
        rig.buffer.slots[0].inputValues[i] = spec.fromSliderPosition (juce::jlimit (
            0.0f, 1.0f, spec.toSliderPosition (delay.values[(size_t) port->modulatedParameter]) + liveShift));
        rig.inputs.parameterMode = parameterMode;
        rig.record();
        const auto fills = rig.record()->fills().size();
        ringsMode = rig.pass.getCache().getEntries().at (delay.id).key.modulationRings;
        return fills;
    };
    bool rings = false;
    const auto still = fillsWith (0.0f, 0, rings);
    EXPECT_TRUE (rings);
    EXPECT_GT (fillsWith (0.3f, 0, rings), still) << "an arc from the stored to the live value";
    fillsWith (0.3f, 1, rings);
    EXPECT_FALSE (rings) << "lock editing shows the controls' own marks";
}

TEST (ModuleDrawingPass, ThePatternFramesItsCurrentStepOnly)
{
    for (const int step : { -1, 0, 3, 15, 16 })
    {
        SCOPED_TRACE (step);
        PassRig rig;
        auto& pattern = rig.add (kind::patternBuilder, 0.0f, 0.0f);
        pattern.values[patternBuilderModule::run] = 1.0f;
        rig.makeLive (pattern, 0, step);
        const auto colour = makeModulePaintState (pattern).moduleColour.withAlpha ((juce::uint8) 0x24);
        const auto recorder = rig.record();
        const auto frames = recorder->fillsOfColour (colour);
        if (step < 0 || step > 15)
            EXPECT_TRUE (frames.empty());
        else
        {
            ASSERT_EQ (frames.size(), 1u);
            const auto column = getPatternStepBounds (step);
            EXPECT_NEAR (frames[0]->bounds.getY(), column.getY() + 15.0f, 0.5f);
            EXPECT_NEAR (frames[0]->bounds.getBottom(), column.getBottom() - 22.0f, 0.5f);
        }
    }
}
TEST (ModuleDrawingPass, APuckMovesOverItsImageWithoutARender)
{
    PassRig rig;
    const auto& pad = rig.add (kind::bouncePad, 40.0f, 40.0f);
    rig.makeLive (pad, 0, 0);
    const auto colour = juce::Colour (getModuleDescriptor (pad)->colour).withAlpha (0.92f);
    const auto dotAt = [&] (juce::Point<float> value)
    {
        rig.buffer.slots[0].outputValues[0] = value.x;
        rig.buffer.slots[0].outputValues[1] = value.y;
        const auto recorder = rig.record();
        const auto centre =
            getPuckBounds (moduleSurfaceBounds (pad), value).getCentre() + juce::Point<float> (40.0f, 40.0f);
        int dots = 0;
        for (const auto* fill : recorder->fillsOfColour (colour))
            if (std::abs (fill->bounds.getWidth() - 5.0f) < 0.01f)
                dots += fill->bounds.getCentre().getDistanceFrom (centre) < 0.01f ? 1 : 100;
        return dots;
    };
    EXPECT_EQ (dotAt ({ 0.2f, 0.3f }), 1);
    EXPECT_EQ (dotAt ({ 0.9f, 0.6f }), 1) << "one puck, at its new place";
    EXPECT_EQ (rig.pass.getCounters().renders, 1);
}

TEST (ModuleDrawingPass, TheCvShaperMarksItsLiveInputWhilePatched)
{
    PassRig rig;
    const auto& shaper = rig.add (kind::cvShaper, 40.0f, 40.0f);
    rig.makeLive (shaper, 0, 0);
    rig.buffer.slots[0].stepValues[0] = 0.5f;
    rig.buffer.slots[0].outputValues[0] = 0.5f;
    const auto halo = juce::Colour (getModuleDescriptor (shaper)->colour).withAlpha ((juce::uint8) 0x4C);
    const auto marker = getCvShaperMarkerBounds (shaper, rig.buffer.slots[0]).translated (40.0f, 40.0f);
    const auto marked = [&]
    {
        const auto recorder = rig.record();
        const auto fills = recorder->fillsOfColour (halo);
        return fills.size() == 1 && fills[0]->bounds == marker
               && ! recorder->fillsOfColour (juce::Colours::white).empty();
    };
    EXPECT_FALSE (marked()) << "input unpatched";
    rig.patched[shaper.id] = 1u;
    EXPECT_TRUE (marked());
    rig.inputs.liveDisplay = false;
    EXPECT_FALSE (marked()) << "not live";
}

TEST (ModuleDrawingPass, AnExternalModuleIsRegisteredOnlyInItsOwnProviderVersion)
{
    PassRig rig;
    auto& module = rig.add (kind::externalModule, 40.0f, 40.0f);
    module.external = std::make_shared<ExternalModuleState>();
    module.external->provider = "acme";
    module.external->typeId = "acme.drone";
    module.external->version = "2";
    ExternalModuleRegistry registry;
    rig.inputs.externalModules = &registry;
    const auto shows = [&] (const char* text) { return rig.record()->findText (text) != nullptr; };
    EXPECT_TRUE (shows ("Missing module pack")) << "no provider";
    registry.addProvider (std::make_shared<ExternalModuleProvider> (
        ExternalModuleProvider { "acme", "1", { ExternalModuleType { "acme.drone" } } }));
    EXPECT_TRUE (shows ("Missing module pack")) << "another version";
    registry.addProvider (std::make_shared<ExternalModuleProvider> (
        ExternalModuleProvider { "acme", "2", { ExternalModuleType { "acme.drone" } } }));
    EXPECT_TRUE (shows ("Pack registered. Audio unavailable"));
}
} // namespace
} // namespace nodewharf
