#include "CanvasEditingRig.h"

#include "catalogue/entries/SourceIndexes.h"
#include "faces/model/GranularFaceLayout.h"

namespace nodewharf
{
namespace
{
namespace granular = granularOscillatorModule;

class FaceSurfaces : public test::CanvasEditingRig
{
protected:
    static constexpr int32_t granularId = 1, lfoId = 2;

    /** A Granular Oscillator at the origin, position 0.5 and scatter 0.5, and an LFO beside it; the LFO
        feeds the position input when `patched`. */
    void loadGranular (bool patched = false, std::function<void (ModuleRecord&)> change = {})
    {
        Patch patch;
        auto& granularRecord = addModule (patch, kind::granularOscillator, granularId);
        granularRecord.values[granular::position] = 0.5f;
        granularRecord.values[granular::scatter] = 0.5f;
        if (change)
            change (granularRecord);
        addModule (patch, kind::lfo, lfoId).x = 900.0f;
        if (patched)
            patch.cables.push_back (cable (lfoId, 0, granularId, granular::positionCv));
        load (patch);
    }

    ModuleRecord granularRecord() const { return *findModuleById (canvas->getState().patch, granularId); }
    int hitAt (juce::Point<float> local) const
    {
        return canvas->granularSurfaceHit (granularRecord(), local);
    }

    /** One engine frame showing `livePosition` as the granular module's position, then the canvas timer's
        cable and display steps. */
    void publishPosition (float livePosition)
    {
        const auto module = granularRecord();
        exchange.blockRendered = true;
        exchange.beginFrameWrite();
        auto& slot = exchange.slots[0];
        slot.moduleId = module.id;
        slot.instanceToken = module.instanceToken;
        slot.kind = module.kind;
        slot.displayRequested = 1;
        slot.displayValues[granular::positionShown] = livePosition;
        exchange.endFrameWrite();
        clockMs += PatchCanvas::frameIntervalMs;
        canvas->updateCableGeometry (false);
        canvas->updateLiveDisplays();
    }

    const GranularFaceLayout& layout = getGranularFaceLayout();
};

juce::Point<float> upperPlotAt (const GranularFaceLayout& layout, float fraction)
{
    return { layout.plotA.getX() + layout.plotA.getWidth() * fraction, layout.plotA.getCentreY() };
}

TEST_F (FaceSurfaces, GranularPartsUnderPoints)
{
    loadGranular();
    const auto startHandle = getGranularMarkerBounds (layout, 0.5f, 0.5f, true, true);
    const auto endHandle = getGranularMarkerBounds (layout, 0.5f, 0.5f, true, false);
    const struct
    {
        const char* where;
        juce::Point<float> local;
        int expected;
    } cases[] = {
        { "the spread bar left of the lower plot",
          { layout.waveformB.getX() + 10.0f, layout.waveformB.getCentreY() },
          granularMarker::spread },
        { "the spread bar's last unit",
          { layout.plotB.getX() - 2.5f, layout.waveformB.getCentreY() },
          granularMarker::spread },
        { "just right of the spread bar",
          { layout.plotB.getX() - 1.5f, layout.waveformB.getCentreY() },
          granularMarker::position },
        { "the lower plot", layout.plotB.getCentre(), granularMarker::position },
        { "the upper plot between the handles", upperPlotAt (layout, 0.5f), granularMarker::position },
        { "the upper plot outside the range", upperPlotAt (layout, 0.95f), granularMarker::position },
        { "the start handle", startHandle.getCentre(), granularMarker::scatterStart },
        { "within reach left of the start handle", startHandle.getCentre().translated (-11.0f, 0.0f),
          granularMarker::scatterStart },
        { "beyond reach left of the start handle", startHandle.getCentre().translated (-13.0f, 0.0f),
          granularMarker::position },
        { "the end handle", endHandle.getCentre(), granularMarker::scatterEnd },
        { "the header above both plots",
          { layout.area.getX() + 10.0f, layout.area.getY() + 10.0f },
          granularMarker::none },
        { "the axis labels under both plots", layout.axisStrip.getCentre(), granularMarker::none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hitAt (c.local), c.expected) << c.where;
}

TEST_F (FaceSurfaces, OverlappingScatterHandlesGoToTheNearerCentre)
{
    // A range 25 units wide keeps both handles on top, their reaches overlapping between their centres.
    constexpr float narrow = 0.0625f;
    loadGranular (false, [] (ModuleRecord& m) { m.values[granular::scatter] = narrow; });
    const auto start = getGranularMarkerBounds (layout, 0.5f, narrow, true, true);
    const auto end = getGranularMarkerBounds (layout, 0.5f, narrow, true, false);
    ASSERT_EQ (start.getY(), end.getY());
    const auto between = (start.getCentre() + end.getCentre()) / 2.0f;
    EXPECT_EQ (hitAt (between), granularMarker::scatterStart) << "a tie";
    EXPECT_EQ (hitAt (between.translated (-1.0f, 0.0f)), granularMarker::scatterStart);
    EXPECT_EQ (hitAt (between.translated (1.0f, 0.0f)), granularMarker::scatterEnd);

    // A closed range drops the end handle to the bottom, left of the start handle.
    loadGranular (false, [] (ModuleRecord& m) { m.values[granular::scatter] = 0.0f; });
    const auto closedEnd = getGranularMarkerBounds (layout, 0.5f, 0.0f, true, false);
    EXPECT_EQ (closedEnd.getBottom(), layout.plotA.getBottom());
    EXPECT_EQ (hitAt (closedEnd.getCentre()), granularMarker::scatterEnd);
}

TEST_F (FaceSurfaces, TheBuiltInSineWrapsItsHandlesAndASampleStopsThem)
{
    const auto start = getGranularMarkerBounds (layout, 0.95f, 0.2f, true, true);
    const auto end = getGranularMarkerBounds (layout, 0.95f, 0.2f, true, false);
    EXPECT_FLOAT_EQ (start.getX(), layout.plotA.getX() + layout.plotA.getWidth() * 0.85f);
    EXPECT_FLOAT_EQ (end.getRight(), layout.plotA.getX() + layout.plotA.getWidth() * 0.05f);
    const auto stopped = getGranularMarkerBounds (layout, 0.95f, 0.2f, false, false);
    EXPECT_FLOAT_EQ (stopped.getRight(), layout.plotA.getRight());
    EXPECT_EQ (getGranularMarkerBounds (layout, 0.0f, 0.0f, false, true).getX(), layout.plotA.getX())
        << "held inside the plot";
}

TEST_F (FaceSurfaces, GranularSurfacesAnswerOnlyWhenTheFaceTakesAGesture)
{
    const auto onPlot = layout.plotB.getCentre();
    const auto loaded = std::make_shared<SampleData>();
    const struct
    {
        const char* state;
        std::function<void (ModuleRecord&)> change;
        int expected;
    } cases[] = {
        { "the built-in sine", {}, granularMarker::position },
        { "a loaded sample",
          [&] (ModuleRecord& m)
          {
              m.samplePath = "loop.wav";
              m.sample = loaded;
          },
          granularMarker::position },
        { "a missing sample", [] (ModuleRecord& m) { m.samplePath = "loop.wav"; }, granularMarker::none },
        { "bypassed", [] (ModuleRecord& m) { m.bypassed = true; }, granularMarker::none },
        { "minimised", [] (ModuleRecord& m) { m.minimized = true; }, granularMarker::none },
    };
    for (const auto& c : cases)
    {
        loadGranular (false, c.change);
        EXPECT_EQ (hitAt (onPlot), c.expected) << c.state;
    }

    loadGranular();
    const auto lfo = *findModuleById (canvas->getState().patch, lfoId);
    EXPECT_EQ (canvas->granularSurfaceHit (lfo, onPlot), granularMarker::none) << "another kind";
    canvas->setWorkspaceTool (1);
    EXPECT_EQ (hitAt (onPlot), granularMarker::none) << "the selection tool";
    canvas->setWorkspaceTool (0);
    click (at ({ granularId, granular::leftOut, true }));
    ASSERT_TRUE (canvas->getInteraction().dragSource.has_value());
    EXPECT_EQ (hitAt (onPlot), granularMarker::none) << "a cable drag";
}

TEST_F (FaceSurfaces, TheShownPositionIsLiveOnlyWhilePatchedAndRunning)
{
    loadGranular (true);
    EXPECT_FLOAT_EQ (canvas->currentGranularPosition (granularRecord()), 0.5f) << "nothing live yet";
    publishPosition (0.8f);
    publishPosition (0.8f);
    EXPECT_FLOAT_EQ (canvas->currentGranularPosition (granularRecord()), 0.8f);
    // The start handle follows the live position.
    const auto liveStart = getGranularMarkerBounds (layout, 0.8f, 0.5f, true, true);
    EXPECT_EQ (hitAt (liveStart.getCentre()), granularMarker::scatterStart);

    loadGranular (false);
    publishPosition (0.8f);
    publishPosition (0.8f);
    EXPECT_FLOAT_EQ (canvas->currentGranularPosition (granularRecord()), 0.5f) << "the input is not patched";
}

TEST (GranularDrag, ValuesAndParametersOfTheModes)
{
    const struct
    {
        int mode;
        float value, expected;
    } values[] = {
        { granularMarker::position, 0.3f, 0.3f },   { granularMarker::position, -0.2f, 0.0f },
        { granularMarker::position, 1.4f, 1.0f },   { granularMarker::scatterStart, -0.4f, 0.4f },
        { granularMarker::scatterEnd, 0.7f, 0.7f }, { granularMarker::spread, -1.5f, 1.0f },
    };
    for (const auto& c : values)
    {
        CanvasInteraction::GranularDrag drag;
        drag.mode = c.mode;
        drag.value = c.value;
        EXPECT_FLOAT_EQ (PatchCanvas::granularDragValue (drag), c.expected) << c.mode << " " << c.value;
    }

    const std::pair<int, int> parameters[] = {
        { granularMarker::none, -1 },
        { granularMarker::position, granular::position },
        { granularMarker::scatterStart, granular::scatter },
        { granularMarker::scatterEnd, granular::scatter },
        { granularMarker::spread, granular::spread },
        { 5, -1 },
    };
    for (const auto& [mode, parameter] : parameters)
        EXPECT_EQ (PatchCanvas::granularModeParameter (mode), parameter) << mode;
}

TEST_F (FaceSurfaces, MpeIsOffOnlyForAShownMpeFaceWithBothCallbacksAndMpeDisabled)
{
    const struct
    {
        const char* state;
        bool installQuery, installAction, enabled, bypassed, minimized;
        bool expected;
    } cases[] = {
        { "MPE off", true, true, false, false, false, true },
        { "MPE on", true, true, true, false, false, false },
        { "bypassed", true, true, false, true, false, false },
        { "minimised", true, true, false, false, true, false },
        { "no query installed", false, true, false, false, false, false },
        { "no action installed", true, false, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        auto mpe = makeModuleRecord (kind::mpeControls, 3, {});
        mpe.bypassed = c.bypassed;
        mpe.minimized = c.minimized;
        const auto enabled = c.enabled;
        canvas->isMpeEnabled =
            c.installQuery ? std::function<bool()> ([enabled] { return enabled; }) : nullptr;
        canvas->onEnableMpe = c.installAction ? std::function<bool()> ([] { return true; }) : nullptr;
        EXPECT_EQ (canvas->isMpeOffFor (mpe), c.expected) << c.state;
    }
    canvas->isMpeEnabled = [] { return false; };
    EXPECT_FALSE (canvas->isMpeOffFor (makeModuleRecord (kind::lfo, 4, {}))) << "another kind";
}
} // namespace
} // namespace nodewharf
