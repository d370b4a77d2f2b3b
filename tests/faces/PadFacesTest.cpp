/*
 * Tests the pads and gate buttons, mostly by painting a face and reading back its colours and
 * texts. One test renders real pixels through the whole module painting, and the others record
 * drawing calls. A pad lights from the held-pads mask in the paint state, while a gate button
 * lights from the display snapshot, which one test fills by hand and another reads from a running
 * engine through its display exchange.
 */
#include "faces/PadFaces.h"

#include "canvas/drawing/ModuleContents.h"
#include "catalogue/entries/CountedIndexes.h"
#include "document/DefaultPatches.h"
#include "document/ModuleGeometry.h"
#include "dsp/GateButtonPulse.h"
#include "faces/ModulePaintState.h"
#include "faces/model/FaceAreas.h"
#include "faces/support/PlayedSnapshot.h"
#include "support/PixelProbes.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

namespace nodewharf
{
namespace
{
using Recorder = test::RecordingGraphicsContext;

juce::Colour centreOf (const juce::Image& image, juce::Rectangle<float> cell)
{
    // Above the number and the note label, inside the pad.
    return image.getPixelAt ((int) cell.getX() + 12, (int) cell.getY() + 12);
}

TEST (PadFaces, APressedPadLightsThroughTheModulesPainting)
{
    auto module = makeModuleRecord (kind::pads4, 1, {});
    auto state = makeModulePaintState (module);
    // One bit stands for each pad, counted from zero, so this holds the pad at index 2 and leaves
    // index 1 at rest for comparison.
    state.heldPads = 1u << 2;
    const auto size = getModuleSize (module);
    const auto image =
        test::paintImage ((int) size.width, (int) size.height,
                          [&] (juce::Graphics& g) { paintModuleContents (g, module, state, {}); });
    const auto held = centreOf (image, getPadGridCellBounds (kind::pads4, 2));
    const auto resting = centreOf (image, getPadGridCellBounds (kind::pads4, 1));
    // The hue advances by 0.043 a pad from 0.04, so the pad at index 2 has 2 * 0.043 + 0.04 =
    // 0.126.
    const auto base = juce::Colour::fromHSV (2 * 0.043f + 0.04f, 0.45f, 0.88f, 1.0f);
    EXPECT_TRUE (test::isNear (held, base, 3)) << held.toDisplayString (true);
    EXPECT_LT (resting.getBrightness(), held.getBrightness() - 0.1f);
}

TEST (PadFaces, NotesLabelsAndLocks)
{
    auto module = makeModuleRecord (kind::pads4, 1, {});
    // Halves round up to the next note: 59.5 becomes 60, C4, and 61.5 becomes 62, D4. The 200 is
    // above MIDI's highest note, 127, and its pad must still get a label.
    module.values[0] = 59.5f;
    module.values[1] = 61.5f;
    module.values[2] = 200.0f;
    Recorder recorder (600, 400);
    {
        juce::Graphics g (recorder);
        paintPadsFace (g, module, 0, -1);
    }
    EXPECT_NE (recorder.findText ("C4"), nullptr);
    EXPECT_NE (recorder.findText ("D4"), nullptr);
    // The label's background, black at alpha 76, is counted in place of its text: one for each of
    // the four pads, and none once the notes are locked.
    const auto label = [] (const Recorder& r)
    { return r.fillsOfColour (ui::palette::black.withAlpha ((juce::uint8) 76)).size(); };
    EXPECT_EQ (label (recorder), 4u);
    module.padNotesLocked = true;
    Recorder locked (600, 400);
    {
        juce::Graphics g (locked);
        paintPadsFace (g, module, 0, -1);
    }
    EXPECT_EQ (label (locked), 0u);
}

TEST (PadFaces, GateButtonsSitCentredAndLightFromTheirOutputs)
{
    EXPECT_EQ (getGateButtonBounds (0, 1).getX(), 44.0f);
    // Two more buttons move the first one left by 22, which fits a pitch of 22 with the row
    // centred: 44 - (3 - 1) * 22 / 2 = 22.
    EXPECT_EQ (getGateButtonBounds (0, 3).getX(), 22.0f);

    auto module = makeModuleRecord (kind::gateButtons, 1, {});
    module.buttons = 2;
    module.values[0] = 1.0f; // toggle: only the output lights it
    module.values[1] = 0.0f;
    ModuleDisplaySnapshot live;
    live.moduleId = module.id;
    // Both meters are at 0.5 while the outputs keep their defaults, so the second button lights
    // from its meter and the toggle stays dark. A lit button is recognised by its dark number.
    live.channelMeters[0] = live.channelMeters[1] = 0.5f;
    Recorder recorder (400, 300);
    {
        juce::Graphics g (recorder);
        paintGateButtonsFace (g, module, 0, -1, &live);
    }
    const auto* one = recorder.findText ("1");
    const auto* two = recorder.findText ("2");
    ASSERT_NE (one, nullptr);
    ASSERT_NE (two, nullptr);
    EXPECT_EQ (one->colour, ui::palette::brightText);
    EXPECT_EQ (two->colour, ui::palette::sidePanelBackground);
}

TEST (PadFaces, ATriggerButtonsShortPulseLightsItsButtonAWhile)
{
    test::EffectRig rig (kind::gateButtons, 0.0f);
    rig.param (gateButtonsModule::modeParam (1)) = (float) gateButtonMode::trigger;
    // The exchange is attached before the engine starts, and the snapshots are read from it after
    // the block is rendered.
    auto& exchange = rig.harness.withExchange();
    rig.start();
    ASSERT_TRUE (rig.engine.setPadGate (rig.effect, 1, true, std::nullopt));
    rig.harness.render (rig.engine, 512);
    auto saved = std::make_unique<DisplaySnapshotBank>(), bank = std::make_unique<DisplaySnapshotBank>();
    int32_t sequence = -1;
    ASSERT_TRUE (readDisplaySnapshots (exchange, *saved, sequence, *bank));
    const auto module = rig.patch.module (rig.effect);
    // This points into `bank`, which therefore has to outlive the painting below.
    const ModuleDisplaySnapshot* live = nullptr;
    for (const auto& s : *bank)
        if (s.moduleId == module.id)
            live = &s;
    ASSERT_NE (live, nullptr);
    // The pulse ended within the block; its fading light has not.
    EXPECT_LT (live->outputValues[1], 0.5f);
    Recorder recorder (800, 300);
    {
        juce::Graphics g (recorder);
        paintGateButtonsFace (g, module, 0, -1, live);
    }
    EXPECT_EQ (recorder.findText ("2")->colour, ui::palette::sidePanelBackground);
    EXPECT_EQ (recorder.findText ("1")->colour, ui::palette::brightText);
}

TEST (PadFaces, TheOutputCaptions)
{
    auto module = makeModuleRecord (kind::pads, 1, {});
    Recorder recorder (1000, 1000);
    {
        juce::Graphics g (recorder);
        paintOutputGroupCaptions (g, module);
    }
    // The three captions belong to the separate groups of outputs, and each must be found as a
    // text of its own.
    for (const char* caption : { "MIX OUT", "NOTE OUTPUTS", "TRIGGER OUTPUTS" })
        EXPECT_NE (recorder.findText (caption), nullptr) << caption;
}
} // namespace
} // namespace nodewharf
