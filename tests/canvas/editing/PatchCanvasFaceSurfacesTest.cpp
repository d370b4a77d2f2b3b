/*
 * Drives the canvas with synthetic pointer input and checks what the interactive areas of module
 * faces do with it: which part answers a point, what a drag writes to the patch, and what reaches
 * the engine callbacks. One fixture queries granular hit testing and live display values directly;
 * the other loads a single module, replays a gesture and compares parameters, recorded callbacks,
 * announcements and undo entries. Most cases sit in tables whose rows hold a setup change, a
 * gesture and a check, and a loop reloads the document before each row. Time comes from the rig's
 * clock, so hold times, velocities and button flashes are exact. Where the look of a face matters,
 * the tests paint it and read back fills or pixels.
 */
#include "CanvasEditingRig.h"

#include "canvas/CanvasView.h"
#include "canvas/TextSizeButtons.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/ShapeTable.h"
#include "dsp/CvShaper.h"
#include "faces/FaceContext.h"
#include "faces/FaceDispatch.h"
#include "faces/ModulatorFaces.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/EnvelopeGeometry.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FilterResponse.h"
#include "faces/model/GranularFaceLayout.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"
#include "faces/model/SequencerAreas.h"
#include "hosting/HostedPlugin.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

namespace nodewharf
{
namespace
{
namespace granular = granularOscillatorModule;

// Asks the canvas what lies under a point of a granular face, in the module's own units, without
// sending pointer events for most checks. A test has to call loadGranular before granularRecord or
// hitAt, because both look the module up in the current patch.
class FaceSurfaces : public test::CanvasEditingRig
{
protected:
    // The two modules need different ids, since cables, lookups and engine display slots identify
    // a module by them.
    static constexpr int32_t granularId = 1, lfoId = 2;

    /** A Granular Oscillator at the origin, position 0.5 and scatter 0.5, and an LFO beside it; the LFO
        feeds the position input when `patched`. */
    void loadGranular (bool patched = false, std::function<void (ModuleRecord&)> change = {})
    {
        // The patch is built completely before it is loaded, so `change` sees the record with
        // position and scatter already at 0.5 and can override either. An empty `change` is
        // allowed and leaves those values alone.
        Patch patch;
        auto& granularRecord = addModule (patch, kind::granularOscillator, granularId);
        granularRecord.values[granular::position] = 0.5f;
        granularRecord.values[granular::scatter] = 0.5f;
        if (change)
            change (granularRecord);
        // The LFO is moved 900 units right so that it does not share the granular module's place
        // at the origin.
        addModule (patch, kind::lfo, lfoId).x = 900.0f;
        if (patched)
            patch.cables.push_back (cable (lfoId, 0, granularId, granular::positionCv));
        load (patch);
    }

    // Returns a copy of the record as it is now, found by id. A copy taken before a reload or an
    // edit does not follow later changes, so callers fetch it afresh. The lookup result is
    // dereferenced directly, which requires the module to be in the patch.
    ModuleRecord granularRecord() const { return *findModuleById (canvas->getState().patch, granularId); }
    int hitAt (juce::Point<float> local) const
    {
        return canvas->granularSurfaceHit (granularRecord(), local);
    }

    /** One engine frame showing `livePosition` as the granular module's position, then the canvas timer's
        cable and display steps. */
    void publishPosition (float livePosition)
    {
        // The slot carries the id, instance token and kind of the module as currently loaded. They
        // are read at each call because loadGranular replaces the document between publications.
        const auto module = granularRecord();
        exchange.blockRendered = true;
        // The slot is filled between beginFrameWrite and endFrameWrite, so the canvas steps
        // further down run only after the frame is complete.
        exchange.beginFrameWrite();
        auto& slot = exchange.slots[0];
        slot.moduleId = module.id;
        slot.instanceToken = module.instanceToken;
        slot.kind = module.kind;
        slot.displayRequested = 1;
        slot.displayValues[granular::positionShown] = livePosition;
        exchange.endFrameWrite();
        // The clock moves on by one frame interval before the two canvas steps, as it would
        // between timer ticks. The tests publish the same value twice before reading it, giving
        // the display two frames of the same position.
        clockMs += PatchCanvas::frameIntervalMs;
        canvas->updateCableGeometry (false);
        canvas->updateLiveDisplays();
    }

    // Plots, spread bar and handles are all measured in module units, the same units that hitAt
    // takes, so no screen conversion is needed in this fixture.
    const GranularFaceLayout& layout = getGranularFaceLayout();
};

// Maps a fraction of the upper plot's width to a point at its mid height: 0 is the left edge, 1
// the right edge. Staying at mid height keeps the point away from the plot's top and bottom, where
// the handles sit.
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

// Where the reaches of both handles cover a point, the nearer centre wins and an exact tie goes to
// the start handle. The test steps one unit to each side of the midpoint, so a fixed preference
// for one handle would fail it.
TEST_F (FaceSurfaces, OverlappingScatterHandlesGoToTheNearerCentre)
{
    // A range 25 units wide keeps both handles on top, their reaches overlapping between their centres.
    constexpr float narrow = 0.0625f;
    // The lambda reads `narrow` without capturing it, which works because it is a constexpr local
    // whose value alone is used. The same constant sets the stored scatter and the expected handle
    // bounds, so the two cannot drift apart.
    loadGranular (false, [] (ModuleRecord& m) { m.values[granular::scatter] = narrow; });
    const auto start = getGranularMarkerBounds (layout, 0.5f, narrow, true, true);
    const auto end = getGranularMarkerBounds (layout, 0.5f, narrow, true, false);
    // The midpoint is a fair tie only if both handles are at the same height. The assertion ends
    // the test here if they are not, before the hits below could mislead.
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

// Pure geometry, with no module loaded. Position 0.95 and scatter 0.2 give a range from 0.85 to
// 1.05. With wrapping, the end passes the right edge and reappears at 0.05; without it, the end
// stops at the plot's right edge. The start handle is placed by its left edge and the end handle
// by its right edge, which is why the checks read getX for one and getRight for the other.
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

// The same point on the lower plot is asked in each state, so a different answer can come only
// from the state. A sample path without sample data counts as a missing sample and takes no
// gesture, while no path at all means the built-in sine, which does.
TEST_F (FaceSurfaces, GranularSurfacesAnswerOnlyWhenTheFaceTakesAGesture)
{
    const auto onPlot = layout.plotB.getCentre();
    // An empty SampleData is enough, since what separates the loaded case from the missing one is
    // whether the record holds a sample object.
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

    // The table's last case leaves the module minimised, so a plain one is loaded again before the
    // checks on other kinds, tools and drags.
    loadGranular();
    const auto lfo = *findModuleById (canvas->getState().patch, lfoId);
    EXPECT_EQ (canvas->granularSurfaceHit (lfo, onPlot), granularMarker::none) << "another kind";
    canvas->setWorkspaceTool (1);
    EXPECT_EQ (hitAt (onPlot), granularMarker::none) << "the selection tool";
    // The tool goes back to 0 first, so that the next refusal is due to the cable drag and not to
    // the selection tool.
    canvas->setWorkspaceTool (0);
    // A click on an output leaves a cable drag open after its release. The assertion on dragSource
    // confirms this before the hit is read; otherwise the last check could fail for an unrelated
    // reason.
    click (at ({ granularId, granular::leftOut, true }));
    ASSERT_TRUE (canvas->getInteraction().dragSource.has_value());
    EXPECT_EQ (hitAt (onPlot), granularMarker::none) << "a cable drag";
}

// The published position replaces the stored one only while a cable feeds the position input; the
// second half publishes the same 0.8 without a cable and gets the stored 0.5 back.
TEST_F (FaceSurfaces, TheShownPositionIsLiveOnlyWhilePatchedAndRunning)
{
    loadGranular (true);
    EXPECT_FLOAT_EQ (canvas->currentGranularPosition (granularRecord()), 0.5f) << "nothing live yet";
    publishPosition (0.8f);
    publishPosition (0.8f);
    EXPECT_FLOAT_EQ (canvas->currentGranularPosition (granularRecord()), 0.8f);
    // The start handle follows the live position.
    const auto liveStart = getGranularMarkerBounds (layout, 0.8f, 0.5f, true, true);
    // At a live position of 0.8 the range starts at 0.55. With the stored 0.5 the handles would be
    // at 0.25 and 0.75, and a hit at 0.55 would fall between them, so this answer shows that hit
    // testing uses the live value too.
    EXPECT_EQ (hitAt (liveStart.getCentre()), granularMarker::scatterStart);

    loadGranular (false);
    publishPosition (0.8f);
    publishPosition (0.8f);
    EXPECT_FLOAT_EQ (canvas->currentGranularPosition (granularRecord()), 0.5f) << "the input is not patched";
}

// A drag keeps its raw, possibly signed value, and granularDragValue turns it into the parameter
// value. Position is limited to 0 to 1, so -0.2 gives 0 and 1.4 gives 1. For scatter and spread
// the size counts and not the sign: -0.4 on the start handle gives 0.4, and -1.5 on spread gives
// 1.5, limited to 1.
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

    // Both scatter handles write the one scatter parameter. The result -1 stands for no parameter;
    // it is expected for `none` and also for 5, a mode outside the known ones.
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

// Each row after the first changes one condition of the row that expects true, so every condition
// is shown to matter by itself. The records are handed to the canvas directly and need not be in
// its patch.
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
        // The flag is copied into a local so that the callback can capture it by value. The
        // callback stays installed on the canvas after this turn of the loop, when a captured
        // reference to the row would no longer be a sound thing to hold.
        const auto enabled = c.enabled;
        // One branch is written as a std::function so that the conditional has a common type with
        // nullptr, which leaves the callback empty.
        canvas->isMpeEnabled =
            c.installQuery ? std::function<bool()> ([enabled] { return enabled; }) : nullptr;
        canvas->onEnableMpe = c.installAction ? std::function<bool()> ([] { return true; }) : nullptr;
        EXPECT_EQ (canvas->isMpeOffFor (mpe), c.expected) << c.state;
    }
    canvas->isMpeEnabled = [] { return false; };
    EXPECT_FALSE (canvas->isMpeOffFor (makeModuleRecord (kind::lfo, 4, {}))) << "another kind";
}
/** One module of a kind at (160, 96) on a canvas whose engine callbacks record what reaches them. */
class SurfaceGestures : public test::CanvasEditingRig
{
protected:
    // One id serves the whole fixture, because loadKind places exactly one module. The puck
    // callback compares against it to show that the canvas reports the module that was pressed.
    static constexpr int32_t id = 1;

    // The callbacks are installed once and only append to the records or count; none of them
    // changes the document. What a gesture does to the patch is thus the canvas's own work. A test
    // may replace a callback, but must put it back if later cases depend on it.
    SurfaceGestures()
    {
        canvas->onBouncePadGesture = [this] (int32_t moduleId, uint64_t, const BouncePadGesture::Record& puck)
        {
            puckPosts.push_back (puck);
            EXPECT_EQ (moduleId, id);
            // The return value tells the canvas whether the engine took the gesture. Tests set
            // puckTaken to false to play an engine that refuses it.
            return puckTaken;
        };
        canvas->onSnapshotRequest = [this] (int32_t, uint64_t, int slot) { slotsRequested.push_back (slot); };
        canvas->onModuleTrigger = [this] (int32_t moduleId, uint64_t) { triggered.push_back (moduleId); };
        canvas->onModuleValue = [this] (int32_t, float position, uint64_t) { playhead.push_back (position); };
        canvas->onDrumTrigger = [this] (int32_t, bool secondPad, uint64_t)
        { drumHits.push_back (secondPad); };
        canvas->onModuleSubValue = [this] (int32_t, int spring, float position, uint64_t) {
            springs.push_back ({ spring, position });
        };
        canvas->onShowSnapshots = [this] { ++snapshotPanelsShown; };
        canvas->isMpeEnabled = [this] { return mpeOn; };
        canvas->onEnableMpe = [this]
        {
            // Counts the request but leaves mpeOn as it is, so the face goes on offering its
            // button after a click.
            ++mpeSwitchedOn;
            return true;
        };
    }

    // Replaces the whole document with one module. Both hooks run before the state is handed over,
    // so their edits belong to the loaded state and are not undo steps; cases that expect canUndo
    // to be false rely on this. Either hook may be empty.
    void loadKind (Kind k, std::function<void (ModuleRecord&)> change = {},
                   std::function<void (DocumentState&)> changeState = {})
    {
        DocumentState state;
        auto& module = addModule (state.patch, k, id);
        module.x = 160.0f;
        module.y = 96.0f;
        if (change)
            change (module);
        if (changeState)
            changeState (state);
        // With no pan and a zoom of 1, a screen pixel equals a canvas unit. The expected values in
        // the tables divide pixel distances by face sizes on that basis.
        state.panX = state.panY = 0.0f;
        state.zoom = 1.0f;
        document.replaceState (state, true);
        // Messages queued by the load are delivered first and the announcements cleared
        // afterwards, so that whatever a case finds in `announced` comes from its gesture.
        test::pumpMessages();
        announced.clear();
    }

    /** A point of the module's face on screen. */
    juce::Point<float> face (juce::Point<float> local) const
    {
        // Goes from module units to the canvas, which takes in the module's place and scale, and
        // then to the screen. Distances added to the result are pixels, so a test that wants a
        // distance on the face of a scaled kind multiplies it by moduleScaleForKind itself.
        return canvas->canvasToScreen (
            modulePointToCanvas (local, *findModuleById (canvas->getState().patch, id)));
    }
    ModuleRecord shown() const { return module (id); }
    float value (int parameter) const { return shown().values[(size_t) parameter]; }
    /** Undo entries, taken back one by one. */
    int undoSteps()
    {
        // Counting really undoes the edits, so the document is back at its loaded state
        // afterwards. Checks on edited values have to come before this call. The limit of ten
        // keeps the loop finite, so a result of 10 means ten or more.
        int steps = 0;
        for (; document.canUndo() && steps < 10; ++steps)
            document.undo();
        return steps;
    }
    // Empties what the callbacks recorded. It leaves puckTaken, mpeOn and the announcements alone:
    // the first two are inputs chosen by a test, and loadKind clears the last.
    void clearRecords()
    {
        puckPosts.clear();
        slotsRequested.clear();
        triggered.clear();
        playhead.clear();
        drumHits.clear();
        springs.clear();
        snapshotPanelsShown = mpeSwitchedOn = 0;
    }
    void doubleClick (juce::Point<float> p, int flags = left)
    {
        // A double click arrives after a complete single click at the same place, as it does from
        // a real mouse. The surface's single-click action therefore runs first, and the double
        // click has to win over whatever that changed.
        click (p, flags);
        auto e = event (p, flags, false, 0);
        e.clicks = 2;
        canvas->handleMouseDoubleClick (e);
        test::pumpMessages();
    }
    /** A press, moves at `stepMs` intervals through `points`, and a release at the last point after `restMs`. */
    void puckThrow (std::initializer_list<juce::Point<float>> points, double stepMs, double restMs)
    {
        // The press happens at the current clock time and needs at least one point in the list.
        // The clock advances before each move, so successive moves are exactly `stepMs` apart, and
        // the rest before the release is what decides whether the puck still counts as moving.
        press (*points.begin());
        for (auto it = points.begin() + 1; it != points.end(); ++it)
        {
            clockMs += stepMs;
            drag (*it);
        }
        clockMs += restMs;
        release (*(points.end() - 1));
    }

    std::vector<BouncePadGesture::Record> puckPosts;
    bool puckTaken = true;
    std::vector<int> slotsRequested;
    std::vector<int32_t> triggered;
    std::vector<float> playhead;
    std::vector<bool> drumHits;
    std::vector<std::pair<int, float>> springs;
    int snapshotPanelsShown = 0, mpeSwitchedOn = 0;
    bool mpeOn = false;
};

// Reads the curve through the same builder from raw parameter values, so tests compare points and
// their count without knowing how parameters are laid out.
CvShaperCurve curveOf (const ModuleRecord& m)
{
    return buildCvShaperCurve (m.values.data());
}

/** A Custom CV Shaper curve through these points. */
std::function<void (ModuleRecord&)> customCurve (std::vector<std::pair<float, float>> points)
{
    // The points are captured by value because the returned function runs later, when the case is
    // loaded. The preset is set to custom along with the point count and coordinates, so the curve
    // comes from these points. Callers list them from left to right, starting at x 0 and ending at
    // x 1.
    return [points] (ModuleRecord& m)
    {
        using namespace cvShaperModule;
        m.values[preset] = (float) cvShaperPreset::custom;
        m.values[pointCount] = (float) points.size();
        for (size_t i = 0; i < points.size(); ++i)
        {
            m.values[(size_t) pointXParam ((int) i)] = points[i].first;
            m.values[(size_t) pointYParam ((int) i)] = points[i].second;
        }
    };
}

juce::Point<float> onShaperCurve (float u, float v)
{
    // A default record is enough to find the curve's bounds. Values outside 0 to 1 give points
    // beyond the curve area, which the neighbour test uses to drag too far.
    auto m = makeModuleRecord (kind::cvShaper, 1, {});
    return cvShaperPointPosition (getCvShaperCurveBounds (m), u, v);
}

/** A point of the envelope display on a stage's curve (-1: off every stage), away from every breakpoint. */
juce::Point<float> onEnvelopeStage (Kind k, int curveParameter)
{
    // Scans the display in steps of 2 units, row by row from the top, and returns the first point
    // that fits. The 20-unit distance keeps the point from being taken as a breakpoint instead of
    // a stage. The search uses the default envelope, so the point is meant for a module whose
    // times and levels are at their defaults.
    const auto m = makeModuleRecord (k, 1, {});
    const auto display = getDisplayBounds (k);
    for (auto y = display.getY(); y < display.getBottom(); y += 2.0f)
        for (auto x = display.getX(); x < display.getRight(); x += 2.0f)
            if (envelopeBendParameterAt (m, { x, y }) == curveParameter
                && nearestEnvelopeBreakpoint (m, { x, y }, 20.0f) < 0)
                return { x, y };
    // ADD_FAILURE records the failure and goes on, which suits a function that returns a value;
    // gtest's fatal assertions need one that returns void.
    ADD_FAILURE() << "no stage point";
    return {};
}

// Each row loads one kind, performs a gesture and checks its outcome. The lambdas capture by
// reference and use the locals declared ahead of the table, so those have to outlive the loop. A
// failed ASSERT inside a check leaves only that lambda, and the loop carries on with the next row.
TEST_F (SurfaceGestures, EveryFaceSurfaceTakesItsGesture)
{
    const auto pad = juce::Rectangle<float> (14.0f, 54.0f, 244.0f, 244.0f);
    const auto padCentre = pad.getCentre();
    // 20 units on the pad is this much of its inner span.
    const auto padStep = 20.0f / 214.0f;
    // Velocity is in pad spans per second: 20 of 214 units is about 0.093, and over 16 ms that
    // makes about 5.84.
    const auto rawVelocity = padStep / 0.016f;
    std::array<float, shapeTablePoints> triangle {};
    fillShapeTable (triangle, shape::triangle);

    const struct
    {
        const char* surface;
        Kind kind;
        std::function<void (ModuleRecord&)> change;
        std::function<void (DocumentState&)> changeState;
        std::function<void()> gesture;
        std::function<void()> check;
    } cases[] = {
        { "a puck thrown keeps its smoothed velocity",
          kind::bouncePad,
          {},
          {},
          [&]
          {
              puckThrow ({ face (padCentre), face (padCentre.translated (20.0f, 0.0f)),
                           face (padCentre.translated (40.0f, 0.0f)) },
                         16.0, 8.0);
          },
          [&]
          {
              // Four posts are due: the press, two moves and the release. The first three report
              // the puck as held.
              ASSERT_EQ (puckPosts.size(), 4u);
              EXPECT_EQ (puckPosts[0].held, 1);
              EXPECT_FLOAT_EQ (puckPosts[0].x, 0.5f);
              EXPECT_FLOAT_EQ (puckPosts[0].velocityX, 0.0f) << "held posts carry no velocity";
              const auto& thrown = puckPosts.back();
              EXPECT_EQ (thrown.held, 0);
              // With s for the raw speed, the first move gives 0.65 s and the second 0.35 * 0.65 s
              // + 0.65 s = 0.8775 s, about 5.13. The 8 ms rest before the release leaves that
              // velocity standing.
              EXPECT_NEAR (thrown.x, 0.5f + 2.0f * padStep, 1e-5f);
              // Two moves 16 ms apart: 0.65 of the first, then 0.35 of that and 0.65 of the second.
              EXPECT_NEAR (thrown.velocityX, rawVelocity * (0.35f * 0.65f + 0.65f), 1e-3f);
              EXPECT_FLOAT_EQ (thrown.velocityY, 0.0f);
              EXPECT_FALSE (canvas->isBouncePadGrabbed (id));
          } },
        { "a puck held still 120 ms stays at rest",
          kind::bouncePad,
          {},
          {},
          [&] {
              puckThrow ({ face (padCentre), face (padCentre.translated (20.0f, -20.0f)) }, 16.0, 120.0);
          },
          [&]
          {
              ASSERT_FALSE (puckPosts.empty());
              EXPECT_EQ (puckPosts.back().held, 0);
              EXPECT_FLOAT_EQ (puckPosts.back().velocityX, 0.0f);
              EXPECT_FLOAT_EQ (puckPosts.back().velocityY, 0.0f);
              // The pad's y grows upwards while screen y grows downwards, so a move of -20 raises
              // the value. The position is kept even though the rest has brought the velocity to
              // zero.
              EXPECT_NEAR (puckPosts.back().y, 0.5f + padStep, 1e-5f);
          } },
        { "a CV Shaper point is added at the click",
          kind::cvShaper,
          {},
          {},
          [&] { click (face (onShaperCurve (0.25f, 0.75f))); },
          [&]
          {
              const auto curve = curveOf (shown());
              // The default curve has two points, so one click makes three. Points are kept in
              // order of x, which puts the new one at index 1.
              ASSERT_EQ (curve.count, 3);
              EXPECT_NEAR (curve.points[1].x, 0.25f, 1e-5f);
              EXPECT_NEAR (curve.points[1].y, 0.75f, 1e-5f);
              EXPECT_EQ (shown().x, 160.0f) << "the module stays put";
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "a CV Shaper of nine points takes no tenth",
          kind::cvShaper,
          customCurve ({ { 0.0f, 0.0f },
                         { 0.125f, 0.125f },
                         { 0.25f, 0.25f },
                         { 0.375f, 0.375f },
                         { 0.5f, 0.5f },
                         { 0.625f, 0.625f },
                         { 0.75f, 0.75f },
                         { 0.875f, 0.875f },
                         { 1.0f, 1.0f } }),
          {},
          [&] { click (face (onShaperCurve (0.0625f, 0.9f))); },
          [&]
          {
              // The click at x 0.0625 lies midway between the points at 0 and 0.125, far more than
              // 0.005 from either. The count of nine is thus what turns it down.
              EXPECT_EQ (curveOf (shown()).count, 9);
              EXPECT_FALSE (document.canUndo());
          } },
        { "a click within 0.005 of a point's x adds none",
          kind::cvShaper,
          customCurve ({ { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 1.0f, 1.0f } }),
          {},
          [&] { click (face (onShaperCurve (0.503f, 0.1f))); },
          [&]
          {
              // The click is 0.003 from the middle point in x but at height 0.1 instead of 0.5,
              // which shows that the distance is measured along x alone.
              EXPECT_EQ (curveOf (shown()).count, 3);
              EXPECT_FALSE (document.canUndo());
          } },
        { "a dragged CV Shaper point stays between its neighbours",
          kind::cvShaper,
          customCurve ({ { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.75f, 0.5f }, { 1.0f, 1.0f } }),
          {},
          [&] { dragFromTo (face (onShaperCurve (0.5f, 0.5f)), face (onShaperCurve (0.9f, 1.4f))); },
          [&]
          {
              const auto curve = curveOf (shown());
              ASSERT_EQ (curve.count, 4);
              // The right neighbour is at 0.75 and a gap of 0.005 is kept, so the pull towards 0.9
              // ends at 0.745. The height of 1.4 is limited to 1.
              EXPECT_NEAR (curve.points[1].x, 0.745f, 1e-4f);
              EXPECT_FLOAT_EQ (curve.points[1].y, 1.0f);
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "an LFO shape applied again makes no undo step",
          kind::advancedLfo,
          {},
          {},
          [&]
          {
              // A new module already has the sine, so this click changes nothing but is still
              // announced. Undo is checked here, inside the gesture, because the triangle click
              // that follows does add a step.
              click (face (getAdvancedLfoShapeButtonBounds ((int) shape::sine).getCentre()));
              EXPECT_FALSE (document.canUndo());
              EXPECT_TRUE (saidLast ("Advanced LFO: SINE"));
              click (face (getAdvancedLfoShapeButtonBounds ((int) shape::triangle).getCentre()));
          },
          [&]
          {
              EXPECT_EQ (shown().lfoPreset, (int) shape::triangle);
              EXPECT_EQ (shown().lfoPoints, triangle);
              EXPECT_TRUE (saidLast ("Advanced LFO: TRIANGLE"));
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "a snapshot row recalls the filled slot it shows",
          kind::snapshotSwitch,
          {},
          [] (DocumentState& s)
          {
              // Rows show filled slots without gaps: slot 2 takes row 0 and slot 5 takes row 1.
              // Pressing row 1 must therefore ask for slot 5, not for slot 1.
              s.snapshots[2] = std::make_shared<const SnapshotParameters>();
              s.snapshots[5] = std::make_shared<const SnapshotParameters>();
          },
          [&] { click (face (getSnapshotRowBounds (1).getCentre())); },
          [&] { EXPECT_EQ (slotsRequested, std::vector<int> { 5 }); } },
        { "a sequencer randomises its unlocked notes within their ranges",
          kind::stepSequencer,
          [] (ModuleRecord& m)
          {
              // The locked step gets a known value of 30, so the check can tell that it was left
              // out of the randomising.
              m.locked[(size_t) stepParameterIndex (kind::stepSequencer, 0)] = true;
              m.values[(size_t) stepParameterIndex (kind::stepSequencer, 0)] = 30.0f;
          },
          {},
          [&] { click (face (getSequencerCornerButtonBounds (kind::stepSequencer).getCentre())); },
          [&]
          {
              const auto m = shown();
              const auto& specs = getModuleDescriptor (m)->parameters;
              EXPECT_EQ (m.values[(size_t) stepParameterIndex (kind::stepSequencer, 0)], 30.0f) << "locked";
              // The new notes are random, so the test checks only what holds for any outcome:
              // whole numbers inside the parameter's range. All the changed steps together make
              // one undo entry.
              for (int step = 1; step < stepCountForKind (kind::stepSequencer); ++step)
              {
                  const auto parameter = (size_t) stepParameterIndex (kind::stepSequencer, step);
                  const auto v = m.values[parameter];
                  EXPECT_TRUE (v == std::round (v) && v >= specs[parameter].min && v <= specs[parameter].max)
                      << step << ": " << v;
              }
              EXPECT_TRUE (
                  saidLast ("Randomized unlocked notes. Patch a trigger into RANDOM to generate a new "
                            "pattern on each rising edge."));
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "an XY double click centres the pad",
          kind::xyMixer,
          [] (ModuleRecord& m)
          {
              m.values[xyMixerModule::mixX] = 0.2f;
              m.values[xyMixerModule::mixY] = 0.9f;
          },
          {},
          [&] { doubleClick (face (getXyPadBounds().getCentre().translated (30.0f, 30.0f))); },
          [&]
          {
              // The double click lands 30 units off the centre both ways, so 0.5 on both axes
              // cannot come from taking the pointer's position.
              EXPECT_FLOAT_EQ (value (xyMixerModule::mixX), 0.5f);
              EXPECT_FLOAT_EQ (value (xyMixerModule::mixY), 0.5f);
          } },
        { "a sample trim with Shift moves a tenth as far",
          kind::samplePlayer,
          [] (ModuleRecord& m) { m.sample = std::make_shared<SampleData>(); },
          {},
          [&]
          {
              const auto end = face (getSampleMarkerBounds (0.0f, 1.0f, true).getCentre());
              dragFromTo (end, end.translated (-100.0f, 0.0f), left | shift);
          },
          [&]
          {
              // The 100-pixel drag to the left counts as 10 with Shift, taken as a share of the
              // waveform's width. The start marker must not move with the end.
              EXPECT_NEAR (value (samplePlayerModule::end),
                           1.0f - 0.1f * 100.0f / getSampleWaveformBounds().getWidth(), 1e-4f);
              EXPECT_FLOAT_EQ (value (samplePlayerModule::start), 0.0f);
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "the reset button lights for 180 ms of the canvas clock",
          kind::stepSequencer,
          {},
          {},
          [&] { click (face (getResetButtonBounds (kind::stepSequencer).getCentre())); },
          [&]
          {
              EXPECT_EQ (triggered, std::vector<int32_t> { id });
              EXPECT_TRUE (saidLast ("Reset: step one is armed for the next clock."));
              EXPECT_EQ (canvas->getFaceSurfaces().resetFlashModule, id);
              // The time is passed in without moving the clock, so both calls measure from the
              // click. At 179 ms the button is still lit; at exactly 180 ms it goes out, and a
              // module id of 0 means that none is lit.
              canvas->updateFaceSurfaces (clockMs + 179.0);
              EXPECT_EQ (canvas->getFaceSurfaces().resetFlashModule, id);
              canvas->updateFaceSurfaces (clockMs + 180.0);
              EXPECT_EQ (canvas->getFaceSurfaces().resetFlashModule, 0);
          } },
        { "a touch held on an envelope stage bends its curve",
          kind::adsr,
          {},
          {},
          [&]
          {
              const auto stage = face (onEnvelopeStage (kind::adsr, adsrModule::attackCurve));
              // The hold turns into curve mode at exactly 450 ms. The timer step has to run
              // between the press and the drag, since that is where the mode changes; the drag
              // then bends the curve by 0.3 for 20 pixels upwards, or 0.015 for each pixel.
              press (stage, 0, true, 3);
              canvas->updateFaceSurfaces (clockMs + 449.0);
              EXPECT_FALSE (canvas->getFaceSurfaces().envelope.curveMode);
              canvas->updateFaceSurfaces (clockMs + 450.0);
              EXPECT_TRUE (canvas->getFaceSurfaces().envelope.curveMode);
              drag (stage.translated (0.0f, -20.0f), 0, true, 3);
              release (stage.translated (0.0f, -20.0f), 0, true, 3);
          },
          [&]
          {
              EXPECT_NEAR (value (adsrModule::attackCurve), 0.3f, 1e-5f);
              EXPECT_FALSE (canvas->getFaceSurfaces().envelope.curveMode);
              EXPECT_EQ (undoSteps(), 1);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.surface);
        // Loading comes before clearing, so the records hold only what the gesture itself sends.
        loadKind (c.kind, c.change, c.changeState);
        clearRecords();
        c.gesture();
        c.check();
    }
}
// Covers the limits of drags, refused or repeated engine calls, and surfaces that act on a click.
// Rows may change the fixture's callbacks, so the loop at the end sets them up again for each row.
TEST_F (SurfaceGestures, SurfacesLimitTheirDragsAndReachTheEngineOnce)
{
    using namespace parametricEqModule;
    const auto eqGraph = getParametricEqGraphBounds();
    const auto eqScale = moduleScaleForKind (kind::parametricEq);
    const auto attackStage = onEnvelopeStage (kind::adsr, adsrModule::attackCurve);
    const auto lfoArea = getAdvancedLfoDrawBounds();
    const auto waveform = getSampleWaveformBounds();
    const auto withSample = [] (ModuleRecord& m) { m.sample = std::make_shared<SampleData>(); };
    const auto wavetableGraph = getWavetableGraphBounds();

    const struct
    {
        const char* surface;
        Kind kind;
        std::function<void (ModuleRecord&)> change;
        std::function<void()> gesture;
        std::function<void()> check;
    } cases[] = {
        { "an EQ handle dragged beyond the graph stays at its edge and comes back at once",
          kind::parametricEq,
          {},
          [&]
          {
              const auto handle = face (
                  getParametricEqHandleBounds (makeModuleRecord (kind::parametricEq, 1, {}), 0).getCentre());
              press (handle);
              drag (handle.translated (3000.0f, 0.0f));
              // 3000 pixels is far beyond the graph, so the handle rests at the top of its range.
              // Checking in mid drag separates this limit from the way back.
              EXPECT_FLOAT_EQ (value (bandParam (0, bandFrequency)),
                               getModuleDescriptor (shown())->parameters[0].convertFrom0to1 (1.0f));
              drag (handle.translated (2990.0f, 0.0f));
              release (handle.translated (2990.0f, 0.0f));
          },
          [&]
          {
              const auto& spec = getModuleDescriptor (shown())->parameters[0];
              // Moving back 10 pixels lowers the normalised frequency by 10 pixels' worth straight
              // away. If the overshoot were stored up, the handle would stay at the edge until the
              // pointer had returned across it.
              EXPECT_NEAR (value (bandParam (0, bandFrequency)),
                           spec.convertFrom0to1 (1.0f - 10.0f / eqScale / eqGraph.getWidth()), 1e-2f);
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "a refused puck is not held, and a missing callback is skipped",
          kind::bouncePad,
          {},
          [&]
          {
              // The refused press gives one post and the release adds none, as the puck was never
              // held. The second click runs with an empty callback and must neither post nor
              // announce anything.
              puckTaken = false;
              click (face ({ 136.0f, 176.0f }));
              EXPECT_FALSE (canvas->getFaceSurfaces().puck.grabbed);
              canvas->onBouncePadGesture = nullptr;
              click (face ({ 136.0f, 176.0f }));
          },
          [&]
          {
              EXPECT_EQ (puckPosts.size(), 1u);
              EXPECT_FALSE (canvas->getFaceSurfaces().puck.grabbed);
              EXPECT_TRUE (announced.isEmpty());
          } },
        { "the Enable MPE button answers a click that stays on it",
          kind::mpeControls,
          {},
          [&]
          {
              click (face (getMpeCurveBounds().getCentre()));
              // The callback leaves MPE off, so the button is still there for this second press.
              // The pointer moves 30 pixels before the release, and the count stays at 1.
              press (face (getMpeCurveBounds().getCentre()));
              drag (face (getMpeCurveBounds().getCentre().translated (30.0f, 0.0f)));
              release (face (getMpeCurveBounds().getCentre().translated (30.0f, 0.0f)));
          },
          [&] { EXPECT_EQ (mpeSwitchedOn, 1); } },
        { "the empty snapshot list opens the snapshots panel",
          kind::snapshotSwitch,
          {},
          [&] { click (face (getOpenSnapshotsButtonBounds().getCentre())); },
          [&] { EXPECT_EQ (snapshotPanelsShown, 1); } },
        { "the Sliders tab shows the 10-Band EQ's sliders",
          kind::graphicEq,
          {},
          [&] { click (face (getEqViewTabBounds (true).getCentre())); },
          [&] { EXPECT_TRUE (shown().eqSliders); } },
        { "the Text module's A+ raises its text size by 2",
          kind::text,
          {},
          [&] { click (face (textSizeButtonBounds (shown(), true).getCentre())); },
          [&]
          { EXPECT_EQ (shown().notesFontSize, makeModuleRecord (kind::text, 1, {}).notesFontSize + 2); } },
        { "the Text module's A- stops at the smallest size", kind::text,
          [] (ModuleRecord& m) { m.notesFontSize = smallestTextSize; },
          [&] { click (face (textSizeButtonBounds (shown(), false).getCentre())); },
          [&] { EXPECT_EQ (shown().notesFontSize, smallestTextSize); } },
        { "a mixer's Stereo button makes it stereo",
          kind::mixer,
          {},
          [&]
          { click (face (getMixerMeterBounds (makeModuleRecord (kind::mixer, 1, {}), true).getCentre())); },
          [&] { EXPECT_EQ (shown().kind, kind::stereoMixer); } },
        { "the Advanced LFO's voice button sets per-voice on its right half, also bypassed",
          kind::advancedLfo, [] (ModuleRecord& m) { m.bypassed = true; },
          [&] { click (face (getAdvancedLfoSideButtonBounds().getCentre().translated (20.0f, 0.0f))); },
          [&] { EXPECT_EQ (shown().voiceMode, 2); } },
        { "the Tinware's second pad is hit and drawn pressed until the release",
          kind::tinware,
          {},
          [&]
          {
              press (face (getDrumPadBounds (kind::tinware, 1).getCentre()));
              // Pads are numbered from 0, and -1 means that none is pressed. The state is read
              // between press and release because the release clears it.
              EXPECT_EQ (canvas->getFaceSurfaces().drumPressPad, 1);
              release (face (getDrumPadBounds (kind::tinware, 1).getCentre()));
          },
          [&]
          {
              EXPECT_EQ (drumHits, std::vector<bool> { true });
              EXPECT_EQ (canvas->getFaceSurfaces().drumPressPad, -1);
              EXPECT_TRUE (saidLast ("Tap Closed to choke the open hat, or Open for a longer hit."));
          } },
        { "a spring is excited where it is pressed along the tank", kind::springReverb,
          [] (ModuleRecord& m) { m.values[0] = 2.0f; },
          [&]
          {
              // With parameter 0 at 2, a press three quarters of the way down lands on spring
              // index 1. A quarter of the way along the display gives the position 0.25.
              const auto display = getDisplayBounds (kind::springReverb);
              click (face ({ display.getX() + display.getWidth() * 0.25f,
                             display.getY() + display.getHeight() * 0.75f }));
          },
          [&]
          {
              ASSERT_EQ (springs.size(), 1u);
              EXPECT_EQ (springs[0].first, 1);
              EXPECT_NEAR (springs[0].second, 0.25f, 1e-5f);
          } },
        { "the waveform scrub sends each new playhead position once", kind::samplePlayer, withSample,
          [&]
          {
              const auto at = [&] (float f) {
                  return face ({ waveform.getX() + waveform.getWidth() * f, waveform.getCentreY() });
              };
              // The first drag repeats the press position and the release repeats the last drag,
              // and neither is sent again. Only 0.25 and 0.5 arrive, and as the playhead is not
              // part of the document no undo step appears.
              press (at (0.25f));
              drag (at (0.25f));
              drag (at (0.5f));
              release (at (0.5f));
          },
          [&]
          {
              ASSERT_EQ (playhead.size(), 2u);
              EXPECT_NEAR (playhead[0], 0.25f, 1e-5f);
              EXPECT_NEAR (playhead[1], 0.5f, 1e-5f);
              EXPECT_FALSE (document.canUndo());
          } },
        { "a double click on the waveform restores the whole sample", kind::samplePlayer,
          [&] (ModuleRecord& m)
          {
              withSample (m);
              m.values[samplePlayerModule::start] = 0.2f;
              m.values[samplePlayerModule::end] = 0.6f;
          },
          [&] {
              doubleClick (face ({ waveform.getX() + waveform.getWidth() * 0.4f, waveform.getCentreY() }));
          },
          [&]
          {
              EXPECT_FLOAT_EQ (value (samplePlayerModule::start), 0.0f);
              EXPECT_FLOAT_EQ (value (samplePlayerModule::end), 1.0f);
          } },
        { "an envelope breakpoint dragged with the mouse sets its stage",
          kind::adsr,
          {},
          [&]
          {
              // Breakpoint 0 is the peak at the end of the attack. The drag is purely horizontal,
              // so it lengthens the attack and has to leave the sustain level as it was.
              const auto peak = face (getEnvelopeBreakpoints (makeModuleRecord (kind::adsr, 1, {}))[0]);
              dragFromTo (peak, peak.translated (20.0f, 0.0f));
          },
          [&]
          {
              const auto defaults = makeModuleRecord (kind::adsr, 1, {});
              EXPECT_GT (value (adsrModule::attack), defaults.values[adsrModule::attack]);
              EXPECT_EQ (value (adsrModule::sustain), defaults.values[adsrModule::sustain]);
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "the wheel bends the stage under it as one gesture and flashes it",
          kind::adsr,
          {},
          [&]
          {
              // Two turns of 0.1 bend the curve by 0.1 in total, 0.05 each, and count as one
              // gesture.
              for (int turn = 0; turn < 2; ++turn)
                  canvas->handleMouseWheel (event (face (attackStage), 0, false, 0), 0.1f);
              // Off every stage the wheel does nothing on the display, not even zoom.
              canvas->handleMouseWheel (event (face (onEnvelopeStage (kind::adsr, -1)), 0, false, 0), 0.1f);
              // Closes the wheel gesture before the check, which then finds the two turns as a
              // single undo step.
              canvas->endParameterGesture();
          },
          [&]
          {
              EXPECT_NEAR (value (adsrModule::attackCurve), 0.1f, 1e-5f);
              EXPECT_EQ (canvas->getZoom(), 1.0f);
              EXPECT_TRUE (announced[announced.size() - 1].endsWith (
                  ": 0.1. Double-click the segment to reset to linear."))
                  << announced.joinIntoString ("|");
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "a double click on a stage straightens its curve", kind::adsr,
          [] (ModuleRecord& m) { m.values[adsrModule::attackCurve] = 0.7f; },
          [&] { doubleClick (face (attackStage)); },
          [&]
          {
              EXPECT_FLOAT_EQ (value (adsrModule::attackCurve), 0.0f);
              EXPECT_TRUE (announced[announced.size() - 1].endsWith (
                  ": 0. Double-click the segment to reset to linear."));
          } },
        { "an Advanced LFO stroke is one undo step",
          kind::advancedLfo,
          {},
          [&]
          {
              // Below the strip of the loop markers.
              dragFromTo (face ({ lfoArea.getX() + 2.0f, lfoArea.getY() + 40.0f }),
                          face ({ lfoArea.getRight() - 2.0f, lfoArea.getY() + 40.0f }));
          },
          [&]
          {
              // Drawing by hand drops the preset, which -1 stands for. The stroke is level, so
              // point 64, which it crosses, must hold the value of that height.
              EXPECT_EQ (shown().lfoPreset, -1);
              EXPECT_FLOAT_EQ (shown().lfoPoints[64], advancedLfoYToValue (lfoArea.getY() + 40.0f));
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "the loop end marker stays a point after the start",
          kind::advancedLfo,
          {},
          [&]
          {
              // The end marker starts at the right edge and is pulled 40 pixels past the left one.
              // With the loop start at 0, the lowest end allowed is 1.
              const auto end = face ({ lfoArea.getRight(), lfoArea.getY() + 2.0f });
              dragFromTo (end, end.translated (-lfoArea.getWidth() - 40.0f, 0.0f));
          },
          [&]
          {
              EXPECT_EQ (shown().lfoLoopStart, 0);
              EXPECT_EQ (shown().lfoLoopEnd, 1);
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "a right press takes an inner CV Shaper point away but never an end", kind::cvShaper,
          customCurve ({ { 0.0f, 0.0f }, { 0.5f, 0.2f }, { 1.0f, 1.0f } }),
          [&]
          {
              // The inner point goes first, leaving just the two ends. The second right click then
              // tries to take an end, and the point at x 1 has to survive it.
              click (face (onShaperCurve (0.5f, 0.2f)), right);
              click (face (onShaperCurve (1.0f, 1.0f)), right);
          },
          [&]
          {
              const auto curve = curveOf (shown());
              ASSERT_EQ (curve.count, 2);
              EXPECT_EQ (curve.points[1].x, 1.0f);
          } },
        { "a granular plot click takes the position there and a Shift drag moves it a tenth as far",
          kind::granularOscillator,
          {},
          [&]
          {
              const auto plot = getGranularFaceLayout().plotB;
              const auto from = face ({ plot.getX() + plot.getWidth() * 0.25f, plot.getCentreY() });
              press (from);
              EXPECT_NEAR (value (granularOscillatorModule::position), 0.25f, 1e-4f);
              release (from);
              // Multiplying by the module's scale turns half the plot's width into pixels. With
              // Shift the drag counts for a tenth, 0.05, so the position goes from 0.25 to 0.3.
              // The earlier press and this drag are separate gestures, hence two undo steps.
              const auto scale = moduleScaleForKind (kind::granularOscillator);
              dragFromTo (from, from.translated (plot.getWidth() * 0.5f * scale, 0.0f), left | shift);
          },
          [&]
          {
              EXPECT_NEAR (value (granularOscillatorModule::position), 0.3f, 1e-4f);
              EXPECT_EQ (undoSteps(), 2);
          } },
        { "Tap Echo's header button randomises its taps",
          kind::tapEcho,
          {},
          [&] { click (face (getPatternHeaderButtonBounds (kind::tapEcho).getCentre())); },
          [&]
          {
              EXPECT_TRUE (saidLast ("Randomized active, unlocked tap levels."));
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "the pads' header button locks their notes and unlocks them again",
          kind::pads8,
          {},
          [&]
          {
              click (face (getPadsHeaderButtonBounds (kind::pads8).getCentre()));
              EXPECT_TRUE (shown().padNotesLocked);
              EXPECT_TRUE (saidLast ("Pad notes locked. Tap anywhere on a pad to play."));
              click (face (getPadsHeaderButtonBounds (kind::pads8).getCentre()));
          },
          [&]
          {
              EXPECT_FALSE (shown().padNotesLocked);
              EXPECT_TRUE (saidLast ("Pad notes unlocked. Tap a note label to edit."));
          } },
        { "the Host's third tab unloads its plug-in", kind::host,
          [] (ModuleRecord& m)
          { m.hostedPlugin = std::make_shared<HostedPlugin> (juce::PluginDescription()); },
          [&]
          {
              const auto host = shown();
              const auto size = getModuleSize (host);
              // The tabs share the width less 16 at each side, 134 above the bottom.
              click (face ({ size.width - 30.0f, size.height - 122.0f }));
          },
          [&]
          {
              EXPECT_EQ (shown().hostedPlugin, nullptr);
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "a filter's graph sets cutoff across it and resonance up it, within their ranges",
          kind::filter,
          {},
          [&]
          {
              const auto graph = getFilterResponseBounds (kind::filter);
              const auto from = face (graph.getCentre());
              // At zoom 1 a pixel is a canvas unit, which the drag divides by the graph's size.
              dragFromTo (from, from + juce::Point (graph.getWidth() * 0.25f, -2.0f * graph.getHeight()));
          },
          [&]
          {
              const auto defaults = makeModuleRecord (kind::filter, 1, {});
              const auto& specs = getModuleDescriptor (defaults)->parameters;
              EXPECT_NEAR (specs[0].convertTo0to1 (value (0)),
                           specs[0].convertTo0to1 (defaults.values[0]) + 0.25f, 1e-3f);
              EXPECT_FLOAT_EQ (value (1), specs[1].max);
              EXPECT_EQ (undoSteps(), 1);
          } },
        { "a wavetable scrub moves Position with the pointer, a tenth as far with Shift",
          kind::wavetableOscillator, [] (ModuleRecord& m) { m.values[0] = 0.2f; },
          [&]
          {
              const auto from = face (wavetableGraph.getCentre());
              // Half the graph's width in pixels would move Position by 0.5. Shift makes that
              // 0.05, so 0.2 becomes 0.25.
              const auto step =
                  moduleScaleForKind (kind::wavetableOscillator) * wavetableGraph.getWidth() * 0.5f;
              dragFromTo (from, from.translated (step, 0.0f), left | shift);
          },
          [&] { EXPECT_NEAR (value (0), 0.25f, 1e-4f); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.surface);
        loadKind (c.kind, c.change);
        // The refused puck row leaves puckTaken false and the callback empty. Both are put back
        // here, so rows may run in any order.
        puckTaken = true;
        canvas->onBouncePadGesture = [this] (int32_t, uint64_t, const BouncePadGesture::Record& puck)
        {
            puckPosts.push_back (puck);
            return puckTaken;
        };
        clearRecords();
        c.gesture();
        c.check();
    }
}

/** The centre of formant peak `peak`'s handle as the face draws it, in module units. */
juce::Point<float> drawnFormantPeak (const ModuleRecord& module, int peak, double sampleRate)
{
    // Finds a handle through what the face paints instead of the geometry code, so the test
    // compares drags with the visible picture. Each peak has a colour of its own, and the alpha
    // has to match the painted fill exactly for the recorder to find it.
    static const juce::Colour handleColours[] = { juce::Colour (0xFF72D2F0), juce::Colour (0xFFD4BD57),
                                                  juce::Colour (0xFFD77CAA) };
    test::RecordingGraphicsContext recorder (1200, 1200);
    {
        juce::Graphics g (recorder);
        FaceContext face { module, emptyModuleDisplaySnapshot(), true, -1.0f, 1.0f, 0 };
        // The tests pass the exchange's sample rate, so the face is drawn for the same rate the
        // canvas works with.
        face.sampleRate = sampleRate;
        EXPECT_TRUE (paintFaceBody (g, face));
    }
    const auto dots = recorder.fillsOfColour (handleColours[peak].withAlpha (0.98f));
    // Anything but exactly one matching fill gives NaN coordinates. Comparisons with NaN are
    // false, so the callers' contains and near checks fail instead of accepting a wrong point.
    return dots.size() == 1 ? dots[0]->bounds.getCentre() : juce::Point<float> (NAN, NAN);
}

// In the formant modes a press on a drawn peak takes that peak of the mode's own row: the drag moves the
// peak along the graph and sets resonance, and leaves Cutoff alone. A press away from the peaks, or in
// another mode, drags cutoff as before.
TEST_F (SurfaceGestures, AFormantPeakFollowsTheDragAlongTheGraph)
{
    using namespace multimodeFilterModule;
    // One row of peak frequencies in Hz for each formant mode: mode 8 uses the first row and mode
    // 9 the second. The values differ between the rows, so an edit to the wrong row shows up.
    const std::array<std::array<float, 3>, 2> stored { { { 800.0f, 3000.0f, 10000.0f },
                                                         { 500.0f, 2000.0f, 6000.0f } } };
    // `expectHz` is used only above 0, for drags that run into a limit; with 0 the expected
    // frequency follows from the pointer. The offsets fix the reach of a handle: presses about 8.5
    // units from the centre take the peak, while 9.5 units away the drag goes to cutoff.
    struct Case
    {
        const char* what;
        float mode, cutoff;
        /** The peak pressed near, and how far from its drawn centre. */
        int near;
        juce::Point<float> offset;
        /** The drag in graph widths and heights. */
        float across, up;
        int flags;
        /** The peak taken (-1 none) and its row. */
        int taken, row;
        float expectHz;
    };
    const Case cases[] = {
        { "first formant mode, on the middle peak", 8.0f, 20000.0f, 1, {}, 0.1f, 0.2f, left, 1, 0, 0.0f },
        { "second formant mode takes its own row",
          9.0f,
          20000.0f,
          2,
          { 0.0f, -8.5f },
          -0.2f,
          -0.1f,
          left,
          2,
          1,
          0.0f },
        { "peaks drawn lower by the Cutoff are pressed where they are drawn",
          8.0f,
          5000.0f,
          0,
          { 6.0f, 6.0f },
          0.15f,
          0.0f,
          left,
          0,
          0,
          0.0f },
        { "Shift moves a peak a tenth as far", 9.0f, 20000.0f, 0, {}, 0.5f, 0.0f, left | shift, 0, 1, 0.0f },
        { "dragged past the right edge, a peak stops at 20 kHz",
          8.0f,
          20000.0f,
          1,
          {},
          2.0f,
          0.0f,
          left,
          1,
          0,
          20000.0f },
        { "dragged past the left edge, a peak stops at 20 Hz",
          9.0f,
          20000.0f,
          0,
          {},
          -2.0f,
          0.0f,
          left,
          0,
          1,
          20.0f },
        { "a press beyond the reach of every peak drags cutoff",
          9.0f,
          20000.0f,
          1,
          { 0.0f, 9.5f },
          -0.1f,
          0.0f,
          left,
          -1,
          0,
          0.0f },
        { "outside the formant modes there are no peaks to take",
          0.0f,
          20000.0f,
          1,
          {},
          -0.1f,
          0.0f,
          left,
          -1,
          0,
          0.0f },
    };
    const auto graph = getFilterResponseBounds (kind::filter);
    const auto sampleRate = exchange.sampleRate.load();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        loadKind (kind::filter,
                  [&] (ModuleRecord& m)
                  {
                      m.values[Param::mode] = c.mode;
                      m.values[Param::cutoff] = c.cutoff;
                      m.values[Param::resonance] = 0.5f;
                      m.formants = stored;
                  });
        const auto before = shown();
        // Outside the formant modes the first formant mode's drawing shows where the peak would be.
        auto asFormant = before;
        // The first formant mode stands in for any mode below 8, only to find a place to press.
        // The loaded module keeps its own mode.
        asFormant.values[Param::mode] = c.mode < 8.0f ? 8.0f : c.mode;
        const auto peakBefore = drawnFormantPeak (asFormant, c.near, sampleRate);
        // Both points must be inside the graph, or the press would not test the graph at all. This
        // also stops the test if the handle was not found.
        ASSERT_TRUE (graph.contains (peakBefore));
        ASSERT_TRUE (graph.contains (peakBefore + c.offset));
        const auto from = face (peakBefore + c.offset);
        const juce::Point<float> move { c.across * graph.getWidth(), -c.up * graph.getHeight() };
        const float fine = (c.flags & shift) != 0 ? 0.1f : 1.0f;

        press (from, c.flags);
        EXPECT_TRUE (saidLast (
            c.taken >= 0
                ? "Formant: left/right moves this peak, up/down adjusts resonance. Shift for fine adjustment."
                : "Filter: left/right adjusts cutoff, up/down adjusts resonance. Shift for fine adjustment."));
        // The drag is sent in four equal steps, so a result that depended on the number of moves
        // would miss the expected end point.
        for (int step = 1; step <= 4; ++step)
            drag (from + move * ((float) step / 4.0f), c.flags);
        release (from + move, c.flags);
        test::pumpMessages();

        const auto after = shown();
        const auto& specs = getModuleDescriptor (after)->parameters;
        // Resonance starts at 0.5 and changes by the share of the graph's height dragged, a tenth
        // of it with Shift. In the first case 0.2 of the height upwards gives 0.7.
        EXPECT_NEAR (specs[Param::resonance].convertTo0to1 (after.values[Param::resonance]),
                     juce::jlimit (0.0f, 1.0f, 0.5f + c.up * fine), 1e-4f);
        auto expectFormants = stored;
        if (c.taken >= 0)
        {
            EXPECT_EQ (after.values[Param::cutoff], c.cutoff);
            auto& hz = expectFormants[(size_t) c.row][(size_t) c.taken];
            const auto peakAfter = drawnFormantPeak (after, c.taken, sampleRate);
            if (c.expectHz > 0.0f)
            {
                hz = c.expectHz;
            }
            else
            {
                // The peak's frequency is on the graph's axis where the pointer took it.
                hz = after.formants[(size_t) c.row][(size_t) c.taken];
                // A peak is drawn at its stored frequency times cutoff / 20000. At a cutoff of
                // 5000 the stored 800 Hz appears at 200 Hz, and a drag has to store four times the
                // frequency it points to. The peak moves by the pointer's travel, so a press off
                // its centre keeps that offset.
                EXPECT_NEAR (frequencyToX (graph, hz * c.cutoff / 20000.0f), peakBefore.x + move.x * fine,
                             0.01f);
                EXPECT_NEAR (peakAfter.x, peakBefore.x + move.x * fine, 0.01f) << "drawn where it lies";
            }
            EXPECT_NEAR (peakAfter.x, frequencyToX (graph, hz * c.cutoff / 20000.0f), 0.01f);
        }
        else
        {
            // Cutoff starts at 20000, the top of its range, so dragging left by 0.1 of the width
            // ends at 0.9 of the normalised range.
            EXPECT_NEAR (specs[Param::cutoff].convertTo0to1 (after.values[Param::cutoff]),
                         juce::jlimit (0.0f, 1.0f, 1.0f + c.across), 1e-4f);
        }
        // Compares both rows completely, so the peaks that were not taken are shown to be
        // unchanged. The tolerance is relative, as the frequencies run from 20 Hz to 20 kHz.
        for (size_t row = 0; row < 2; ++row)
            for (size_t peak = 0; peak < 3; ++peak)
                EXPECT_NEAR (after.formants[row][peak], expectFormants[row][peak],
                             expectFormants[row][peak] * 1e-5f)
                    << "row " << row << " peak " << peak;

        // The count undoes the drag, and the two checks after it depend on that: frequencies and
        // parameters must be back as they were before the press.
        EXPECT_EQ (undoSteps(), 1);
        EXPECT_EQ (shown().formants, stored);
        EXPECT_EQ (shown().values, before.values);
    }
}

// The Sample Player's play button asks the engine for the state it does not report: a press while the
// display block says the sample plays stops it, any other press plays it; the button lights while it plays.
TEST_F (SurfaceGestures, ThePlayButtonAsksForThePreviewTheEngineDoesNotPlay)
{
    struct Switch
    {
        int32_t moduleId;
        bool play;
        uint64_t token;
    };
    std::vector<Switch> switches;
    canvas->onModuleSwitch = [&switches] (int32_t moduleId, bool play, uint64_t token) {
        switches.push_back ({ moduleId, play, token });
    };
    // Publishes one engine frame whose status value says whether the sample plays, then runs the
    // canvas steps that read it. The record is read at each call, so the slot carries the token of
    // the module loaded last.
    const auto publishPlaying = [this] (bool playing)
    {
        const auto m = shown();
        exchange.blockRendered = true;
        exchange.beginFrameWrite();
        auto& slot = exchange.slots[0];
        slot.moduleId = m.id;
        slot.instanceToken = m.instanceToken;
        slot.kind = m.kind;
        slot.displayRequested = 1;
        slot.statusValue = playing ? 1 : 0;
        exchange.endFrameWrite();
        clockMs += PatchCanvas::frameIntervalMs;
        canvas->updateCableGeometry (false);
        canvas->updateLiveDisplays();
    };
    const struct
    {
        const char* what;
        bool sample, bypassed, playing;
        /** The switch asked for, none for a press that asks nothing. */
        std::optional<bool> play;
    } cases[] = {
        { "a stopped sample plays", true, false, false, true },
        { "a playing sample stops", true, false, true, false },
        { "without a sample the button does nothing", false, false, false, std::nullopt },
        { "a bypassed player does nothing", true, true, false, std::nullopt },
    };
    const auto button = getSamplePlayButtonBounds();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        loadKind (kind::samplePlayer,
                  [&c] (ModuleRecord& m)
                  {
                      if (c.sample)
                          m.sample = std::make_shared<SampleData>();
                      m.bypassed = c.bypassed;
                  });
        // The button's plain part, left of its icon.
        const auto probe = face ({ button.getX() + 6.0f, button.getCentreY() }).toInt();
        const auto brightness = [&]
        { return test::paintImage (*canvas).getPixelAt (probe.x, probe.y).getPerceivedBrightness(); };
        // Taken before any frame is published, as the reference for the lit button. Each reading
        // paints the whole canvas again, so it shows the current state.
        const auto unlit = brightness();
        publishPlaying (c.playing);
        if (c.playing)
        {
            EXPECT_GT (brightness(), unlit + 0.2f) << "lit while the engine plays";
        }
        switches.clear();
        click (face (button.getCentre()));
        // An empty `play` means that the press must send nothing. Otherwise the canvas sends the
        // opposite of the published state, together with the instance token of the module it is
        // meant for.
        if (! c.play)
        {
            EXPECT_TRUE (switches.empty());
            continue;
        }
        ASSERT_EQ (switches.size(), 1u);
        EXPECT_EQ (switches[0].moduleId, id);
        EXPECT_EQ (switches[0].play, *c.play);
        EXPECT_EQ (switches[0].token, shown().instanceToken);
    }
}
// Here MPE changes without a click on the face, so the canvas has to notice it by asking the query
// on its timer step.
TEST_F (SurfaceGestures, TheMpeFaceShowsItsButtonUntilMpeIsSwitchedOnElsewhere)
{
    loadKind (kind::mpeControls);
    std::vector<juce::Rectangle<int>> repainted;
    canvas->onRepaintArea = [&repainted] (juce::Rectangle<int> area) { repainted.push_back (area); };
    // This first step runs with MPE off and lets the canvas take note of that state, so the later
    // one has something to differ from.
    canvas->updateFaceSurfaces (clockMs);
    // A corner of the button, clear of its text.
    const auto button = getMpeCurveBounds();
    const auto corner = face ({ button.getX() + 3.0f, button.getY() + 3.0f }).toInt();
    const auto accent = makeModulePaintState (shown()).moduleColour;
    const auto cornerColour = [&] { return test::paintImage (*canvas).getPixelAt (corner.x, corner.y); };
    EXPECT_TRUE (test::isNear (cornerColour(), accent, 3)) << cornerColour().toString();

    // The settings switch MPE on: the next tick redraws the face, which shows its gestures' bars.
    mpeOn = true;
    // Cleared so that the areas checked next come from the step after the switch, not from the
    // earlier step or painting.
    repainted.clear();
    canvas->updateFaceSurfaces (clockMs);
    EXPECT_TRUE (std::any_of (repainted.begin(), repainted.end(),
                              [corner] (juce::Rectangle<int> area) { return area.contains (corner); }));
    // The two tolerances leave a clear gap: with the button shown the corner is within 3 of the
    // module's colour, and afterwards it must be more than 40 away.
    EXPECT_FALSE (test::isNear (cornerColour(), accent, 40)) << cornerColour().toString();
    repainted.clear();
    // A further step with the same MPE state must ask for no repaint; otherwise the face would be
    // redrawn on every tick.
    canvas->updateFaceSurfaces (clockMs);
    EXPECT_TRUE (repainted.empty()) << "nothing changed";
}
} // namespace
} // namespace nodewharf
