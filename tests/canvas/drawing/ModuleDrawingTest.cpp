#include "canvas/ControlGeometry.h"
#include "canvas/HiddenInputs.h"
#include "canvas/drawing/ModuleContents.h"
#include "canvas/drawing/ModuleControls.h"
#include "canvas/drawing/ModuleFrame.h"
#include "canvas/drawing/ModuleSockets.h"

#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/DelayIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "engine/graph/CompensationStatus.h"
#include "engine/support/EffectRig.h"
#include "faces/ControllerFaces.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SocketLabels.h"
#include "faces/model/SocketLayout.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <set>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;

/** One module painted at the origin at zoom 1 into a recording context. */
struct PaintedModule
{
    explicit PaintedModule (const ModuleRecord& m, ModulePaintState s = {}, float zoom = 1.0f,
                            juce::Point<float> origin = { 40.0f, 40.0f })
        : module (m)
        , state (s)
        , recorder (4000, 4000)
    {
        if (state.snapshot == nullptr)
            state.snapshot = &emptyModuleDisplaySnapshot();
        state.moduleColour = makeModulePaintState (module).moduleColour;
        state.zoom = zoom;
        juce::Graphics g (recorder);
        g.addTransform (juce::AffineTransform::scale (zoom));
        paintModuleContents (g, module, state, origin);
        toDevice =
            juce::AffineTransform::scale (moduleScaleForKind (module.kind)).translated (origin).scaled (zoom);
    }

    /** A text that reads `text` (or its start, cut short with an ellipsis) centred inside `area`. */
    const Recorder::Entry* textIn (const juce::String& text, Rect area) const
    {
        const auto device = area.transformedBy (toDevice).expanded (2.0f);
        for (const auto* entry : recorder.texts())
        {
            const auto& shown = entry->text;
            const bool reads = shown == text
                               || (shown.endsWith ("...") && shown.length() > 3
                                   && text.startsWith (shown.dropLastCharacters (3)));
            if (reads && device.contains (entry->bounds.getCentre()))
                return entry;
        }
        return nullptr;
    }

    ModuleRecord module;
    ModulePaintState state;
    Recorder recorder;
    juce::AffineTransform toDevice;
};

std::vector<ModuleRecord> everyKind()
{
    std::vector<ModuleRecord> modules;
    for (Kind k = 0; k <= kind::last; ++k)
    {
        auto m = makeModuleRecord (k, k + 1, {});
        if (getModuleDescriptor (m) != nullptr)
            modules.push_back (m);
    }
    return modules;
}

Rect valueBoxOf (Rect control)
{
    const float h = control.getHeight();
    return { control.getCentreX() - 38.0f, control.getY() + (h >= 100.0f && h <= 108.0f ? 88.0f : h - 20.0f),
             76.0f, 20.0f };
}

TEST (ModuleDrawing, EveryKindDrawsItsTitleControlsAndSockets)
{
    for (const auto& module : everyKind())
    {
        const auto& d = *getModuleDescriptor (module);
        SCOPED_TRACE (d.name);
        const PaintedModule painted (module);

        EXPECT_NE (painted.textIn (d.name, { 0.0f, 0.0f, getModuleSize (module).width, 37.0f }), nullptr);

        const auto steps = (int) std::lround (module.values[1]);
        for (int slot = 0; slot < (int) d.parameters.size(); ++slot)
        {
            const int p = shownParameterForSlot (module, slot, 0u);
            if (p < 0)
                continue;
            const auto control =
                getControlBounds (module.kind, p, steps, module.buttons, module.getInputCount());
            const auto caption = getControlCaptionBounds (module.kind, p, steps, module.getInputCount());
            if (control.isEmpty() || caption.isEmpty() || isTestEquipmentKind (module.kind)
                || (module.kind == kind::springReverb && p == springReverbModule::noiseEnvelope))
                continue;
            SCOPED_TRACE (d.parameters[(size_t) p].name);
            const auto name = getParameterCaption (getSlotCaption (module.kind, p), labelStyle::descriptive);
            EXPECT_NE (painted.textIn (name, caption), nullptr) << "caption";
            if (! isSwitchControl (module.kind, p) && ! isDiscreteChoiceControl (module.kind, p)
                && ! isButtonControl (module.kind, p))
            {
                const auto& spec = getParameterSpec (module.kind, p);
                EXPECT_NE (
                    painted.textIn (spec.valueToText (module.values[(size_t) p]), valueBoxOf (control)),
                    nullptr)
                    << "value";
            }
        }

        for (const bool isOutput : { false, true })
        {
            const auto& ports = isOutput ? d.outputs : d.inputs;
            for (int port = 0; port < (int) ports.size(); ++port)
            {
                if (! isSocketShownOnCanvas (module, port, isOutput))
                    continue;
                const auto label = getSocketLabelBounds (module, port, isOutput);
                if (label.isEmpty() || module.kind == kind::snapshotSwitch)
                    continue;
                SCOPED_TRACE (ports[(size_t) port].name);
                const auto text = getCompactSocketLabel (d, ports[(size_t) port], labelStyle::descriptive,
                                                         label.getWidth());
                EXPECT_NE (painted.textIn (text, label.withSizeKeepingCentre (label.getWidth(), 16.0f)),
                           nullptr)
                    << painted.recorder.describe();
            }
        }
    }
}

TEST (ModuleDrawing, ATempoSyncedModuleShowsItsDivisionInTheFirstSlot)
{
    auto lfo = makeModuleRecord (kind::lfo, 1, {});
    const int k = syncControlIndex (lfo.kind);
    ASSERT_GE (k, 0);
    EXPECT_EQ (shownParameterForSlot (lfo, 0, 0u), 0);
    lfo.values[(size_t) k] = 1.0f;
    EXPECT_EQ (shownParameterForSlot (lfo, 0, 0u), k + 1);
    EXPECT_EQ (shownParameterForSlot (lfo, k, 0u), -1);
    EXPECT_EQ (shownParameterForSlot (lfo, k + 1, 0u), -1);
    EXPECT_EQ (shownParameterForSlot (lfo, runControlIndex (lfo.kind), 0u), -1);
}

TEST (ModuleDrawing, BypassedModulesTurnGreyWithLightTitlesAndHalfBrightJacks)
{
    auto module = makeModuleRecord (kind::oscillator, 1, {});
    const auto& d = *getModuleDescriptor (module);
    module.bypassed = true;
    const PaintedModule painted (module);

    const auto* title = painted.textIn (d.name, { 0.0f, 0.0f, 400.0f, 37.0f });
    ASSERT_NE (title, nullptr);
    EXPECT_EQ (title->colour, panelColour::lightTitle);
    EXPECT_FALSE (painted.recorder.fillsOfColour (panelColour::bypass.withAlpha (0.6f)).empty()) << "outline";
    EXPECT_TRUE (painted.recorder.fillsOfColour (juce::Colour (d.colour).withAlpha (0.6f)).empty());
    EXPECT_NE (painted.recorder.findText ("BYPASSED"), nullptr);
    EXPECT_EQ (socketColour (Signal::audio, true).getAlpha(), 128);

    // Captions keep alpha 0xF2 so that a bypassed module stays readable.
    const auto label = getSocketLabelBounds (module, 0, true);
    const auto* caption =
        painted.textIn (getCompactSocketLabel (d, d.outputs[0], labelStyle::descriptive, label.getWidth()),
                        label.withSizeKeepingCentre (label.getWidth(), 16.0f));
    ASSERT_NE (caption, nullptr);
    EXPECT_EQ (caption->colour.getAlpha(), 0xF2);
}

TEST (ModuleDrawing, MinimizedModulesShowNoFaceOrControls)
{
    auto module = makeModuleRecord (kind::lfo, 1, {});
    module.minimized = true;
    const PaintedModule painted (module);
    const auto& d = *getModuleDescriptor (module);
    EXPECT_NE (painted.textIn (d.name, { 0.0f, 0.0f, 400.0f, 37.0f }), nullptr);
    for (const auto& p : d.parameters)
        EXPECT_EQ (painted.recorder.findText (p.name), nullptr) << p.name;
    EXPECT_NE (painted.recorder.findText ("INPUTS"), nullptr);
}

TEST (ModuleDrawing, SelectionOutlineIsTwoScreenPixelsAtAnyZoom)
{
    for (const Kind k : { kind::oscillator, kind::bk2107, kind::euclidean })
        for (const float zoom : { 0.1f, 0.5f, 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (k) + " at zoom " + juce::String (zoom));
            const auto module = makeModuleRecord (k, 1, {});
            ModulePaintState state;
            state.selected = true;
            const juce::Point<float> origin { 40.0f / zoom, 40.0f / zoom };
            const PaintedModule painted (module, state, zoom, origin);
            const auto outlines =
                painted.recorder.fillsOfColour (panelColour::accent.withAlpha ((juce::uint8) 0xE6));
            ASSERT_EQ (outlines.size(), 1u);
            const auto panel = Rect (getModuleSize (module).width, getModuleSize (module).height)
                                   .transformedBy (painted.toDevice);
            // A stroke t wide round the rectangle grown by t: from t / 2 to 3t / 2 outside, t being 2 pixels.
            EXPECT_NEAR (panel.getX() - outlines[0]->bounds.getX(), 3.0f, 0.25f);
            EXPECT_NEAR (outlines[0]->bounds.getBottom() - panel.getBottom(), 3.0f, 0.25f);
        }
}

TEST (ModuleDrawing, LearnAndLockMarks)
{
    const auto lfo = makeModuleRecord (kind::lfo, 1, {});
    const int p = shownParameterForSlot (lfo, 1, 0u);
    ASSERT_GE (p, 0);
    const auto learnOutline = panelColour::learnBlue.withAlpha ((juce::uint8) 0xCC);

    {
        auto module = lfo;
        module.midiCC[(size_t) p] = 74;
        const PaintedModule painted (module);
        EXPECT_NE (painted.recorder.findText ("CC 74"), nullptr);
        EXPECT_EQ (painted.recorder.fillsOfColour (learnOutline).size(), 1u);
    }
    {
        ModulePaintState state;
        state.learningParameter = p;
        const PaintedModule painted (lfo, state);
        EXPECT_NE (painted.recorder.findText ("Learning..."), nullptr);
    }
    {
        // Lock editing: an open lock at 0.3 on every shown control, a closed one at 0.9 on locked ones.
        auto module = lfo;
        module.locked[(size_t) p] = true;
        ModulePaintState state;
        state.parameterMode = 1;
        const PaintedModule painted (module, state);
        const auto open = painted.recorder.fillsOfColour (panelColour::text.withAlpha (0.3f));
        const auto closed = painted.recorder.fillsOfColour (panelColour::text.withAlpha (0.9f));
        EXPECT_EQ (closed.size(), 1u);
        EXPECT_GE (open.size(), 2u);
        EXPECT_TRUE (painted.recorder.fillsOfColour (learnOutline).empty());
    }
    {
        const PaintedModule painted (lfo);
        EXPECT_TRUE (painted.recorder.fillsOfColour (panelColour::text.withAlpha (0.3f)).empty());
        EXPECT_EQ (painted.recorder.findText ("Learning..."), nullptr);
    }
}

TEST (ModuleDrawing, SnapshotSwitchShowsItsSavedSlotsAndOnlyTheirTriggers)
{
    using namespace snapshotSwitchModule;
    auto module = makeModuleRecord (kind::snapshotSwitch, 1, {});
    module.snapshotSlotMask = (1u << 0) | (1u << 7);
    module.snapshotSlotCount = 2;
    const auto& d = *getModuleDescriptor (module);
    int shown = 0;
    for (int port = 0; port < (int) d.inputs.size(); ++port)
        shown += isSocketShownOnCanvas (module, port, false) ? 1 : 0;
    EXPECT_EQ (shown, 3);
    EXPECT_TRUE (isSocketShownOnCanvas (module, 0, false));
    EXPECT_TRUE (isSocketShownOnCanvas (module, 8, false)) << "slot 7 sits past the select input";
    EXPECT_TRUE (isSocketShownOnCanvas (module, select, false));

    const PaintedModule painted (module);
    for (const auto* text : { "SELECT", "1", "8", "TRIGGERS" })
        EXPECT_NE (painted.recorder.findText (text), nullptr) << text;
    EXPECT_EQ (painted.recorder.findText ("INPUTS"), nullptr)
        << "its footer replaces the general socket band";

    // The list shows a row for each saved slot, by its name or the slot's default name, in capitals.
    std::array<juce::String, snapshotSlotCount> names;
    names[7] = "Chorus";
    ModulePaintState named;
    named.snapshotNames = &names;
    const PaintedModule listed (module, named);
    EXPECT_NE (listed.recorder.findText ("SNAPSHOT 1"), nullptr);
    EXPECT_NE (listed.recorder.findText ("CHORUS"), nullptr);
    EXPECT_EQ (listed.recorder.findText ("OPEN SNAPSHOTS"), nullptr);

    auto empty = module;
    empty.snapshotSlotMask = 0;
    empty.snapshotSlotCount = 0;
    EXPECT_NE (PaintedModule (empty).recorder.findText ("OPEN SNAPSHOTS"), nullptr);
}

TEST (ModuleDrawing, ARepaintInsideTheBodyRefillsOnlyTheBody)
{
    const auto module = makeModuleRecord (kind::oscillator, 1, {});
    const auto size = getModuleSize (module);
    Recorder recorder (2000, 2000);
    {
        juce::Graphics g (recorder);
        g.reduceClipRegion (Rect (20.0f, 60.0f, size.width - 40.0f, 30.0f).getSmallestIntegerContainer());
        paintModuleFrame (g, module, makeModulePaintState (module));
    }
    ASSERT_EQ (recorder.fills().size(), 1u);
    EXPECT_TRUE (recorder.fills()[0]->gradient);
}

TEST (ModuleDrawing, ALimitKeepsEverythingElseUndrawn)
{
    const auto module = makeModuleRecord (kind::lfo, 1, {});
    ModulePaintState state;
    const auto label = getSocketLabelBounds (module, 0, true);
    state.limit = label.expanded (2.0f);
    const PaintedModule painted (module, state);
    const auto& d = *getModuleDescriptor (module);
    EXPECT_EQ (painted.recorder.findText (d.name), nullptr);
    EXPECT_TRUE (painted.toDevice.getTranslationX() > 0.0f);
    for (const auto* text : painted.recorder.texts())
        EXPECT_TRUE (
            label.transformedBy (painted.toDevice).expanded (4.0f).contains (text->bounds.getCentre()))
            << text->text;
}

TEST (ModuleDrawing, AScaledImageHoldsThePanelAtItsScale)
{
    // Module images are software images at device pixels; a display scale above 1 reaches the painters as a
    // scaled transform.
    for (const Kind k : { kind::lfo, kind::bk2107 })
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (k) + " at scale " + juce::String (scale));
            const auto module = makeModuleRecord (k, 1, {});
            const auto size = getModuleScaledSize (module);
            const auto image = test::paintImage (
                (int) std::ceil ((size.width + 8.0f) * scale), (int) std::ceil ((size.height + 8.0f) * scale),
                [&] (juce::Graphics& g)
                {
                    g.addTransform (juce::AffineTransform::scale (scale));
                    paintModuleContents (g, module, makeModulePaintState (module));
                });
            const auto painted = test::paintedBounds (image);
            EXPECT_EQ (painted.getX(), 0);
            EXPECT_EQ (painted.getY(), 0);
            // The shadow reaches 2 right and 4 down of a panel that has one.
            const float shadowRight = isTestEquipmentKind (k) ? 0.0f : 2.0f;
            EXPECT_NEAR ((float) painted.getRight(), (size.width + shadowRight) * scale, 1.5f);
            EXPECT_NEAR ((float) painted.getBottom(),
                         (size.height + (isTestEquipmentKind (k) ? 0.0f : 4.0f)) * scale, 1.5f);
        }
}

TEST (ModuleDrawing, KindsShowTheirOwnFaceElements)
{
    struct Case
    {
        const char* name;
        Kind kind;
        std::function<void (ModuleRecord&, ModulePaintState&)> set;
        std::vector<juce::String> shown, absent;
    };
    const auto none = [] (ModuleRecord&, ModulePaintState&) {};
    const std::vector<Case> cases {
        { "host", kind::host, none, { "PLUGINS...", "PARAMETERS", "UNLOAD" }, {} },
        { "snapshot switch without snapshots",
          kind::snapshotSwitch,
          none,
          { "OPEN SNAPSHOTS" },
          { "SNAPSHOT 1" } },
        { "snapshot switch with two",
          kind::snapshotSwitch,
          [] (ModuleRecord& m, ModulePaintState&)
          {
              m.snapshotSlotMask = 0b1001;
              m.snapshotSlotCount = 2;
          },
          { "SNAPSHOT 1", "SNAPSHOT 4" },
          { "OPEN SNAPSHOTS", "SNAPSHOT 2" } },
        { "snapshot switch with a named snapshot",
          kind::snapshotSwitch,
          [] (ModuleRecord& m, ModulePaintState& s)
          {
              static std::array<juce::String, snapshotSlotCount> names;
              names[3] = "Chorus";
              s.snapshotNames = &names;
              m.snapshotSlotMask = 0b1001;
              m.snapshotSlotCount = 2;
          },
          { "SNAPSHOT 1", "CHORUS" },
          { "SNAPSHOT 4" } },
        { "host without a plug-in",
          kind::host,
          none,
          { "Load an external plugin", juce::CharPointer_UTF8 ("Latency \xc2\xb7 Rack 0 ms"), "INPUTS",
            "OUTPUTS", "PARAMETERS CV" },
          {} },
        { "host in a patch over its delay limit",
          kind::host,
          [] (ModuleRecord&, ModulePaintState& s)
          {
              static CompensationStatus status;
              status.latency = 96;
              status.state = 3;
              s.compensation = &status;
              s.sampleRate = 48000.0;
          },
          { juce::CharPointer_UTF8 ("Latency \xc2\xb7 Rack 2 ms \xc2\xb7 Delay limit") },
          {} },
        { "external module of a missing pack",
          kind::externalModule,
          [] (ModuleRecord& m, ModulePaintState&)
          {
              m.external = std::make_shared<ExternalModuleState>();
              m.external->provider = "acme";
              m.external->version = "1.2";
          },
          // The recorder reads a run of spaces as one.
          { "Missing module pack", juce::CharPointer_UTF8 ("acme \xc2\xb7 1.2") },
          { "Pack registered. Audio unavailable" } },
        { "external module of a registered pack",
          kind::externalModule,
          [] (ModuleRecord& m, ModulePaintState& s)
          {
              m.external = std::make_shared<ExternalModuleState>();
              s.externalModuleRegistered = true;
          },
          { "Pack registered. Audio unavailable" },
          { "Missing module pack" } },
        { "mono mixer", kind::mixer, none, { "MONO", "STEREO" }, {} },
        { "stereo quad mixer", kind::stereoQuadMixer, none, { "MONO", "STEREO" }, {} },
        { "minimized mixer",
          kind::mixer,
          [] (ModuleRecord& m, ModulePaintState&) { m.minimized = true; },
          {},
          { "MONO", "STEREO" } },
        { "parametric eq", kind::parametricEq, none, { "Band 1", "Band 2", "Band 3", "Band 4" }, {} },
        { "advanced lfo", kind::advancedLfo, none, { "Voicing", "MONO", "POLY" }, {} },
        { "sequential switch unclocked", kind::sequentialSwitch, none, { "PATCH A CLOCK TO ADVANCE" }, {} },
        { "sequential switch of one step",
          kind::sequentialSwitch,
          [] (ModuleRecord& m, ModulePaintState&) { m.values[0] = 1.0f; },
          { "ONE STEP: ONLY A IS ACTIVE" },
          {} },
        { "sequential switch clocked and selected",
          kind::sequentialSwitch,
          [] (ModuleRecord&, ModulePaintState& s) { s.patchedInputs = (1u << 4) | (1u << 6); },
          { "SELECT OVERRIDES CLOCK" },
          { "PATCH A CLOCK TO ADVANCE" } },
        { "sequential switch clocked only",
          kind::sequentialSwitch,
          [] (ModuleRecord&, ModulePaintState& s) { s.patchedInputs = 1u << 6; },
          {},
          { "PATCH A CLOCK TO ADVANCE", "SELECT OVERRIDES CLOCK" } },
        { "sequential switch bypassed",
          kind::sequentialSwitch,
          [] (ModuleRecord& m, ModulePaintState&) { m.bypassed = true; },
          {},
          { "PATCH A CLOCK TO ADVANCE" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto module = makeModuleRecord (c.kind, 1, {});
        ModulePaintState state;
        c.set (module, state);
        const PaintedModule painted (module, state);
        for (const auto& text : c.shown)
            EXPECT_NE (painted.recorder.findText (text), nullptr) << text;
        for (const auto& text : c.absent)
            EXPECT_EQ (painted.recorder.findText (text), nullptr) << text;
    }
}

TEST (ModuleDrawing, SomeCaptionsAreShorterThanTheirParameterNames)
{
    struct Case
    {
        Kind kind;
        int parameter;
        const char* caption;
    };
    const Case cases[] = {
        { kind::pitchShifter, 5, "Shift" },          { kind::parametricEq, 0, "Freq" },
        { kind::parametricEq, 7, "3 Gain" },         { kind::parametricEq, 11, "4 Q" },
        { kind::parametricEq, 12, "Band 1 Bypass" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.caption);
        EXPECT_EQ (getSlotCaption (c.kind, c.parameter), c.caption);
    }
}

TEST (ModuleDrawing, ControlsThatStandInForOneAnotherShareTheirSlotByModeOrCable)
{
    struct Case
    {
        const char* what;
        Kind kind;
        int setParameter;
        float value;
        uint32_t patched;
        int shown, hidden;
    };
    namespace delay = feedbackDelayModule;
    const int b = signalMathModule::b;
    const Case cases[] = {
        { "delay in ms", kind::feedbackDelay, delay::timeUnit, 0.0f, 0u, delay::time, delay::timeSamples },
        { "delay in samples", kind::feedbackDelay, delay::timeUnit, 1.0f, 0u, delay::timeSamples,
          delay::time },
        { "math without B", kind::signalMath, -1, 0.0f, 0u, signalMathModule::constant,
          signalMathModule::attenuator },
        { "math with B", kind::signalMath, -1, 0.0f, 1u << b, signalMathModule::attenuator,
          signalMathModule::constant },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (c.kind, 1, {});
        if (c.setParameter >= 0)
            module.values[(size_t) c.setParameter] = c.value;
        EXPECT_EQ (shownParameterForSlot (module, c.shown, c.patched), c.shown);
        EXPECT_EQ (shownParameterForSlot (module, c.hidden, c.patched), -1);
    }
}

TEST (ModuleDrawing, TheWavesLieOverADottedGrid)
{
    const auto grid = ui::palette::displayGrid;
    for (Kind k = 0; k <= kind::last; ++k)
    {
        const auto module = makeModuleRecord (k, 1, {});
        if (getModuleDescriptor (module) == nullptr)
            continue;
        SCOPED_TRACE (k);
        const bool gridded = isKindOneOf (
            k, { kind::oscillator, kind::lfo, kind::noise, kind::complexOscillator, kind::allPassFilter });
        const PaintedModule painted (module);
        const auto fills = painted.recorder.fillsOfColour (grid);
        if (! gridded)
        {
            EXPECT_TRUE (fills.empty());
            continue;
        }
        const auto display = getDisplayBounds (k).transformedBy (painted.toDevice);
        std::set<float> columns;
        int dots = 0, lines = 0;
        for (const auto* fill : fills)
        {
            EXPECT_TRUE (display.contains (fill->bounds));
            if (fill->bounds.getWidth() == 1.0f && fill->bounds.getHeight() == 1.0f)
            {
                columns.insert (fill->bounds.getX());
                ++dots;
            }
            else
            {
                ++lines;
                EXPECT_EQ (fill->bounds.getHeight(), 1.0f);
                EXPECT_NEAR (fill->bounds.getCentreY(), display.getCentreY(), 1.0f);
            }
        }
        // Three columns a quarter of the display apart, a dot every 8 units from 7 below its top.
        ASSERT_EQ (columns.size(), 3u);
        EXPECT_NEAR (*columns.rbegin() - *columns.begin(), display.getWidth() / 2.0f, 1.0f);
        EXPECT_EQ (dots, 3 * (int) std::ceil ((display.getHeight() - 11.0f) / 8.0f));
        EXPECT_EQ (lines, 1);
    }
}

TEST (ModuleDrawing, TheFiltersModeBoxShowsTheModesShortCaption)
{
    struct Case
    {
        float mode;
        const char* caption;
    };
    const Case cases[] = { { 0.0f, "LP12" }, { 3.0f, "LP24" },  { 6.0f, "NT12" }, { 8.4f, "FMT1" },
                           { 8.6f, "FMT2" }, { 12.0f, "FMT2" }, { -1.0f, "LP12" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto filter = makeModuleRecord (kind::filter, 1, {});
        filter.values[multimodeFilterModule::mode] = c.mode;
        const PaintedModule painted (filter);
        const auto box = getControlInteractionBounds (kind::filter, multimodeFilterModule::mode,
                                                      filter.buttons, filter.getInputCount());
        EXPECT_NE (painted.textIn (c.caption, box), nullptr);
        EXPECT_EQ (painted.recorder.findText ("LOW PASS 12"), nullptr);
    }
}

TEST (ModuleDrawing, TheMixersLightTheirOwnChannelMode)
{
    struct Case
    {
        Kind kind;
        const char* selected;
    };
    const Case cases[] = { { kind::mixer, "MONO" },
                           { kind::quadMixer, "MONO" },
                           { kind::stereoMixer, "STEREO" },
                           { kind::stereoQuadMixer, "STEREO" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const auto module = makeModuleRecord (c.kind, 1, {});
        const PaintedModule painted (module);
        const auto* mono = painted.textIn ("MONO", getMixerMeterBounds (module, false));
        const auto* stereo = painted.textIn ("STEREO", getMixerMeterBounds (module, true));
        ASSERT_NE (mono, nullptr);
        ASSERT_NE (stereo, nullptr);
        // The chosen segment's text takes the module colour; the other stays light.
        const auto& chosen = juce::String (c.selected) == "MONO" ? *mono : *stereo;
        const auto& other = &chosen == mono ? *stereo : *mono;
        EXPECT_NE (chosen.colour, other.colour);
        EXPECT_EQ (other.colour, panelColour::text);
    }
}

TEST (ModuleDrawing, TheEqBandLabelsTakeTheirBandColourUntilBypassed)
{
    auto module = makeModuleRecord (kind::parametricEq, 1, {});
    const auto colourOf = [] (const ModuleRecord& m, const char* label)
    {
        const PaintedModule painted (m);
        const auto* text = painted.recorder.findText (label);
        return text != nullptr ? text->colour : juce::Colour();
    };
    EXPECT_EQ (colourOf (module, "Band 1"), juce::Colour (0xFF90D1BD));
    EXPECT_EQ (colourOf (module, "Band 4"), juce::Colour (0xFFDC9CB8));
    module.bypassed = true;
    EXPECT_EQ (colourOf (module, "Band 2"), panelColour::dimText);
}

TEST (ModuleDrawing, TheCassettesChosenTapeTakesThatTapesColour)
{
    const juce::Colour tapes[] { juce::Colour (0xFF8CC7C6), juce::Colour (0xFFE6AA73),
                                 juce::Colour (0xFFC6BDA8) };
    for (int tape = 0; tape < 3; ++tape)
    {
        SCOPED_TRACE (tape);
        auto module = makeModuleRecord (kind::cassette, 1, {});
        module.values[cassetteModule::tape] = (float) tape;
        const PaintedModule painted (module);
        // The chosen segment's outline is drawn in its tape's colour, and no other tape's shows.
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ (painted.recorder.fillsOfColour (tapes[other].withAlpha (0.95f)).size(),
                       other == tape ? 1u : 0u)
                << other;
    }
}

TEST (ModuleDrawing, SwitchesShowTheirIconsInTheirBoxes)
{
    // The fills of one colour whose middle lies in control `p`'s box.
    const auto fillsIn = [] (const PaintedModule& painted, int p, juce::Colour colour)
    {
        const auto box = getControlInteractionBounds (painted.module.kind, p, painted.module.buttons,
                                                      painted.module.getInputCount())
                             .transformedBy (painted.toDevice);
        std::vector<juce::Rectangle<float>> found;
        for (const auto* fill : painted.recorder.fills())
            if (fill->colour == colour && box.contains (fill->bounds.getCentre()))
                found.push_back (fill->bounds);
        return found;
    };

    // The Slew's link: two links joined while linked, apart while not, 16 wide, in place of the text.
    for (const auto linked : { true, false })
    {
        SCOPED_TRACE (linked ? "linked" : "unlinked");
        auto slew = makeModuleRecord (kind::slew, 1, {});
        slew.values[3] = linked ? 0.0f : 1.0f;
        const PaintedModule painted (slew);
        const auto links = fillsIn (painted, 3, panelColour::text.withAlpha (0.88f));
        ASSERT_EQ (links.size(), 1u);
        EXPECT_NEAR (links[0].getWidth(), 16.0f, 0.1f);
        EXPECT_NEAR (links[0].getHeight(), linked ? 16.0f * 144.0f / 320.0f : 16.0f * 144.0f / 448.0f, 0.2f);
        EXPECT_EQ (painted.textIn ("Linked", Rect (0.0f, 0.0f, 4000.0f, 4000.0f)), nullptr);
    }

    // The Parametric EQ's band switches: a power symbol in the band's colour, dim once the band is bypassed.
    auto eq = makeModuleRecord (kind::parametricEq, 1, {});
    eq.values[(size_t) parametricEqModule::bypassParam (1)] = 1.0f;
    const PaintedModule eqPainted (eq);
    EXPECT_EQ (fillsIn (eqPainted, parametricEqModule::bypassParam (0), juce::Colour (0xFF90D1BD)).size(), 2u)
        << "ring and bar";
    EXPECT_EQ (fillsIn (eqPainted, parametricEqModule::bypassParam (1), panelColour::dimText).size(), 2u);
    EXPECT_TRUE (fillsIn (eqPainted, parametricEqModule::bypassParam (1), juce::Colour (0xFFB0BDE7)).empty());

    // The Signal Math's operation: its icon in the module colour left of the operation's name.
    const auto math = makeModuleRecord (kind::signalMath, 1, {});
    const PaintedModule mathPainted (math);
    const auto icon = fillsIn (mathPainted, 0, mathPainted.state.moduleColour.withAlpha (0.95f));
    ASSERT_FALSE (icon.empty());
    const auto box = getControlInteractionBounds (kind::signalMath, 0, math.buttons, math.getInputCount())
                         .transformedBy (mathPainted.toDevice);
    EXPECT_LT (icon[0].getRight(), box.getX() + 4.0f + 20.0f + 0.5f);
}

TEST (ModuleDrawing, TheTextModuleShowsItsPageAndTheShiftersTheirArrow)
{
    const auto text = makeModuleRecord (kind::text, 1, {});
    const PaintedModule page (text);
    const auto fills = page.recorder.fillsOfColour (panelColour::textPage);
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (fills[0]->bounds, getTextModulePageBounds (text).transformedBy (page.toDevice));

    for (const auto k : { kind::pitchShifter, kind::cassette })
    {
        SCOPED_TRACE (k);
        const PaintedModule painted (makeModuleRecord (k, 1, {}));
        const auto caption = getControlCaptionBounds (k, 5).transformedBy (painted.toDevice);
        const auto arrows = painted.recorder.fillsOfColour (panelColour::text.withAlpha (0.85f));
        const auto at =
            std::find_if (arrows.begin(), arrows.end(),
                          [&] (const auto* fill)
                          {
                              return std::abs (fill->bounds.getX() - (caption.getX() - 3.0f)) < 1.0f
                                     && std::abs (fill->bounds.getRight() - (caption.getX() + 9.0f)) < 1.0f;
                          });
        EXPECT_NE (at, arrows.end());
    }
}

TEST (ModuleDrawing, ThePuckRestsInTheMiddleUntilTheDisplayIsLive)
{
    auto module = makeModuleRecord (kind::bouncePad, 1, {});
    const auto surface = moduleSurfaceBounds (module);
    const auto puckAt = [&] (const ModulePaintState& state)
    {
        const PaintedModule painted (module, state);
        const auto c =
            juce::Colour (getModuleDescriptor (module)->colour).withAlpha (module.bypassed ? 0.24f : 0.92f);
        for (const auto* fill : painted.recorder.fillsOfColour (c))
            if (std::abs (fill->bounds.getWidth() - 5.0f) < 0.01f)
                return fill->bounds.getCentre();
        return juce::Point<float> (-1.0f, -1.0f);
    };
    const auto centreOf = [&] (juce::Point<float> value)
    { return getPuckBounds (surface, value).getCentre().transformedBy (PaintedModule (module).toDevice); };

    ModuleDisplaySnapshot snapshot;
    snapshot.moduleId = module.id;
    snapshot.outputValues[0] = 1.0f;
    snapshot.outputValues[1] = 0.25f;
    ModulePaintState state;
    state.snapshot = &snapshot;
    EXPECT_EQ (puckAt (state), centreOf ({ 0.5f, 0.5f })) << "not live";
    state.liveDisplay = true;
    EXPECT_EQ (puckAt (state), centreOf ({ 1.0f, 0.25f })) << "live";
    module.bypassed = true;
    EXPECT_EQ (puckAt (state), centreOf ({ 0.5f, 0.5f })) << "bypassed";
    module.bypassed = false;
    state.drawSurfaceOverlay = false;
    EXPECT_EQ (puckAt (state), juce::Point<float> (-1.0f, -1.0f)) << "left to the overlay";
}

TEST (ModuleDrawing, TheComplexOscillatorDividesItsKnobColumns)
{
    const PaintedModule painted (makeModuleRecord (kind::complexOscillator, 1, {}));
    const auto colour = panelColour::text.withAlpha (0.22f);
    EXPECT_EQ ((int) painted.recorder.fillsOfColour (colour).size(),
               getKnobColumnCount (kind::complexOscillator) - 1);
}

TEST (ModuleDrawing, ThePitchShifterShowsTheWindowItProcessesWith)
{
    using namespace pitchShifterModule;
    struct Case
    {
        float mode;
        float reportedMs;
        const char* text;
    };
    const Case cases[] = { { 0.0f, 0.0f, "0 ms reported" },
                           { 1.0f, 0.0f, "48 ms processing" },
                           { 2.0f, 0.0f, "24 ms processing" },
                           { 1.0f, 37.5f, "37.5 ms processing" },
                           { 0.0f, 37.5f, "0 ms reported" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto module = makeModuleRecord (kind::pitchShifter, 4, {});
        module.values[mode] = c.mode;
        ModuleDisplaySnapshot block;
        block.moduleId = module.id;
        block.inputValues[latencyReadout] = c.reportedMs;
        ModulePaintState state;
        state.snapshot = &block;
        state.liveDisplay = true;
        const PaintedModule painted (module, state);
        EXPECT_NE (painted.textIn (c.text, getControlValueBoxBounds (kind::pitchShifter, mode)), nullptr);
    }
}

TEST (ModuleDrawing, TheDelaysShowTheFeedbackTheEnginePlays)
{
    // The BBD Echo's taps fall by the feedback the engine applies, read live from its published values.
    test::EffectRig bbd (kind::bbdEcho, 220.0f, 0.5f);
    bbd.param (bbdEchoModule::feedback) = 0.6f;
    const auto played = test::playedSnapshot (bbd);
    ASSERT_TRUE (played.has_value());
    const float feedback = played->stepValues[bbdEchoModule::feedbackShown];
    ASSERT_GT (feedback, 0.3f);
    ModulePaintState state;
    state.snapshot = &*played;
    state.liveDisplay = true;
    const auto& module = bbd.patch.module (bbd.effect);
    const PaintedModule painted (module, state);
    // The first tap is drawn fainter; each after it is lower by the feedback.
    const juce::Colour accent (findModuleDescriptor (kind::bbdEcho)->colour);
    auto taps = painted.recorder.fillsOfColour (accent.withAlpha (0.45f));
    ASSERT_EQ (taps.size(), 1u);
    const auto repeats = painted.recorder.fillsOfColour (accent.withAlpha (0.9f));
    ASSERT_EQ (repeats.size(), 7u);
    taps.insert (taps.end(), repeats.begin(), repeats.end());
    for (size_t i = 1; i < taps.size(); ++i)
        EXPECT_NEAR (taps[i]->bounds.getHeight(), taps[i - 1]->bounds.getHeight() * feedback, 0.05f) << i;

    // The Feedback Delay shows its level meters only while it feeds back.
    for (const float level : { 0.0f, 0.5f })
    {
        SCOPED_TRACE (level);
        test::EffectRig delay (kind::feedbackDelay, 220.0f, 0.5f);
        delay.param (feedbackDelayModule::level) = level;
        const auto block = test::playedSnapshot (delay);
        ASSERT_TRUE (block.has_value());
        ModulePaintState live;
        live.snapshot = &*block;
        live.liveDisplay = true;
        const PaintedModule meters (delay.patch.module (delay.effect), live);
        const auto surface = getDisplayBounds (kind::feedbackDelay);
        EXPECT_EQ (meters.textIn ("L", surface) != nullptr, level > 0.0f);
    }
}

TEST (ModuleDrawing, MeterFraction)
{
    struct Case
    {
        const char* what;
        float gain, fraction;
    };
    const Case cases[] = {
        { "silence", 0.0f, 0.0f }, { "-60 dB", 0.001f, 0.0f },   { "-30 dB", 0.0316228f, 0.5f },
        { "0 dB", 1.0f, 1.0f },    { "above 0 dB", 4.0f, 1.0f }, { "negative", -1.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (meterFraction (c.gain), c.fraction, 1.0e-4f);
    }
}
} // namespace
} // namespace nodewharf
