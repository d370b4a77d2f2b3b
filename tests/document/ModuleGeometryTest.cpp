/*
 * Checks the size calculations for modules and groups: the stored size that follows from a
 * record's own fields, the size of a host module while a plugin editor is attached, the scaled
 * size used for distances, and the area inside a group. Most expectations are literal pixel sizes
 * in tables, with panel sizes from the catalogue where a dimension doesn't depend on the record.
 * The scaled size builds on the stored one, and both the gap between modules and the group test
 * work with scaled rectangles.
 */
#include "document/ModuleGeometry.h"

#include "catalogue/ExternalModuleTypes.h"
#include "catalogue/ModuleSizes.h"
#include "document/DefaultPatches.h"
#include "hosting/HostedPlugin.h"

#include <gtest/gtest.h>

using namespace nodewharf;

namespace
{
ModuleSize panelSize (Kind k)
{
    const auto size = getModulePanelSize (k);
    return { (float) size.width, (float) size.height };
}

std::shared_ptr<ExternalModuleState> externalWithPorts (int inputs, int outputs)
{
    // Only the number of ports matters for the size, so the descriptors stay at their defaults.
    auto state = std::make_shared<ExternalModuleState>();
    state->descriptor.inputs.resize ((size_t) inputs);
    state->descriptor.outputs.resize ((size_t) outputs);
    return state;
}
} // namespace

TEST (ModuleGeometry, StoredSizes)
{
    struct Case
    {
        const char* what;
        Kind kind;
        // Prepares the record before it is measured; cases that need no change leave it empty.
        std::function<void (ModuleRecord&)> set;
        float width, height;
    };
    const auto oscillator = panelSize (kind::oscillator);
    const auto bouncePad = panelSize (kind::bouncePad);
    const auto visualizer = panelSize (kind::visualizer);

    // Widths grow by a fixed step for each extra input: 96 for the mixer, so 6 extra give 348 + 6
    // * 96 = 924, 140 for the stereo mixer, 184 for the stereo quad mixer, and 48 for the
    // sequential switch and the passive mixer. Heights stay at the panel's.
    const Case cases[] = {
        { "mixer, 2 channels", kind::mixer, {}, 348, panelSize (kind::mixer).height },
        { "mixer, 4 channels", kind::mixer, [] (auto& m) { m.extraInputs = 2; }, 540,
          panelSize (kind::mixer).height },
        { "mixer, 8 channels", kind::mixer, [] (auto& m) { m.extraInputs = 6; }, 924,
          panelSize (kind::mixer).height },
        { "quad mixer, 2 channels", kind::quadMixer, {}, 436, panelSize (kind::quadMixer).height },
        { "CV mixer, 3 channels", kind::cvMixer, [] (auto& m) { m.extraInputs = 1; }, 576,
          panelSize (kind::cvMixer).height },
        { "stereo mixer, 2 channels", kind::stereoMixer, {}, 436, panelSize (kind::stereoMixer).height },
        { "stereo mixer, 3 channels", kind::stereoMixer, [] (auto& m) { m.extraInputs = 1; }, 576,
          panelSize (kind::stereoMixer).height },
        { "stereo quad mixer, 2 channels",
          kind::stereoQuadMixer,
          {},
          524,
          panelSize (kind::stereoQuadMixer).height },
        { "stereo quad mixer, 8 channels", kind::stereoQuadMixer, [] (auto& m) { m.extraInputs = 6; }, 1628,
          panelSize (kind::stereoQuadMixer).height },
        { "sequential switch, 4 inputs",
          kind::sequentialSwitch,
          {},
          512,
          panelSize (kind::sequentialSwitch).height },
        { "sequential switch, 16 inputs", kind::sequentialSwitch, [] (auto& m) { m.extraInputs = 12; }, 1088,
          panelSize (kind::sequentialSwitch).height },
        { "gate buttons, 1", kind::gateButtons, [] (auto& m) { m.buttons = 1; }, 176,
          panelSize (kind::gateButtons).height },
        { "gate buttons, 8", kind::gateButtons, [] (auto& m) { m.buttons = 8; }, 832,
          panelSize (kind::gateButtons).height },
        { "passive mixer, 2 inputs", kind::passiveMixer, {}, 272, panelSize (kind::passiveMixer).height },
        { "passive mixer, 16 inputs", kind::passiveMixer, [] (auto& m) { m.extraInputs = 14; }, 944,
          panelSize (kind::passiveMixer).height },
        { "snapshot switch, empty", kind::snapshotSwitch, {}, 432, 268 },
        { "snapshot switch, 7 slots", kind::snapshotSwitch,
          [] (auto& m)
          {
              // The mask has one bit for each used slot, so 0x7f goes with a count of 7. The test
              // sets both fields because it fills the record directly, without storing snapshots.
              m.snapshotSlotMask = 0x7f;
              m.snapshotSlotCount = 7;
          },
          432, 431 },
        { "snapshot switch, 7 slots, minimized", kind::snapshotSwitch,
          [] (auto& m)
          {
              m.snapshotSlotMask = 0x7f;
              m.snapshotSlotCount = 7;
              // Minimized, the slots no longer count towards the height, while the width stays at
              // 432.
              m.minimized = true;
          },
          432, 174 },
        { "snapshot switch, 64 slots", kind::snapshotSwitch,
          [] (auto& m)
          {
              m.snapshotSlotMask = ~uint64_t {};
              m.snapshotSlotCount = 64;
          },
          432, 2837 },
        { "external, 2 in and 3 out", kind::externalModule,
          [] (auto& m) { m.external = externalWithPorts (2, 3); }, 304, 192 },
        { "external, 1 in and 1 out", kind::externalModule,
          [] (auto& m) { m.external = externalWithPorts (1, 1); }, 272, 192 },
        { "external, minimized", kind::externalModule,
          [] (auto& m)
          {
              m.external = externalWithPorts (1, 1);
              m.minimized = true;
          },
          272, 122 },
        { "host, stored size", kind::host,
          [] (auto& m)
          {
              m.hostWidth = 900;
              m.hostHeight = 700;
          },
          900, 700 },
        { "text, stored size", kind::text,
          [] (auto& m)
          {
              m.textWidth = 200;
              m.textHeight = 120;
          },
          200, 120 },
        { "CV shaper, stored size", kind::cvShaper, {}, 400, 522 },
        { "bounce pad, larger", kind::bouncePad, [] (auto& m) { m.padSize = 300; }, bouncePad.width + 56,
          bouncePad.height + 56 },
        { "visualizer, graph only", kind::visualizer, [] (auto& m) { m.visualizerGraphOnly = true; },
          visualizer.width, 480 },
        { "oscillator", kind::oscillator, {}, oscillator.width, oscillator.height },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (c.kind, 1, {});
        // Calling an empty std::function throws, so cases without a setup skip it.
        if (c.set)
            c.set (module);
        EXPECT_EQ (getModuleStoredSize (module), (ModuleSize { c.width, c.height }));
    }
}

TEST (ModuleGeometry, MinimizedHeights)
{
    struct Case
    {
        Kind kind;
        float height;
    };
    // Minimizing replaces only the height. It is 122 for the plain kinds here, while pads, host,
    // text and midi have their own values.
    const Case cases[] = {
        { kind::pads, 254 },  { kind::pads4, 254 },     { kind::pads8, 254 },      { kind::host, 150 },
        { kind::text, 31 },   { kind::midi, 194 },      { kind::oscillator, 122 }, { kind::visualizer, 122 },
        { kind::mixer, 122 }, { kind::bouncePad, 122 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto module = makeModuleRecord (c.kind, 1, {});
        const auto open = getModuleStoredSize (module);
        module.minimized = true;
        EXPECT_EQ (getModuleStoredSize (module), (ModuleSize { open.width, c.height }));
    }
}

TEST (ModuleGeometry, HostSizeFollowsAnOpenEditor)
{
    struct Case
    {
        const char* what;
        HostedEditorSize editor;
        float storedWidth, storedHeight;
        bool minimized;
        float width, height;
    };
    // Around the editor the module adds 32 in width and 197 in height, then keeps the width within
    // 704 to 1600 and the height to at most 1200. An editor of 1000 by 600 at factor 2 counts as
    // 500 by 300, which gives 532 by 497 and then 704 by 497. With 1032 by 800 stored, the space
    // inside is 1000 by 603, and the editor's proportions fill 1000 by 600 of it, giving 1032 by
    // 797.
    const Case cases[] = {
        { "no editor open", { 0, 0, false, 1.0f }, 832, 680, false, 832, 680 },
        { "scaled editor, clamped up", { 1000, 600, true, 2.0f }, 832, 680, false, 704, 497 },
        { "scaled editor, clamped down", { 2000, 1800, true, 1.0f }, 832, 680, false, 1600, 1200 },
        { "a factor of 0 counts as 1", { 800, 400, true, 0.0f }, 832, 680, false, 832, 597 },
        { "resized module: editor fitted", { 1000, 600, true, 2.0f }, 1032, 800, false, 1032, 797 },
        { "fitted, at least the smallest width", { 400, 300, false, 1.0f }, 832, 680, false, 704, 680 },
        { "minimized keeps its own height", { 400, 300, false, 1.0f }, 832, 680, true, 704, 150 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto plugin = std::make_shared<HostedPlugin> (juce::PluginDescription {});
        plugin->setEditorSize (c.editor);
        auto module = makeModuleRecord (kind::host, 1, {});
        module.hostedPlugin = plugin;
        module.hostWidth = c.storedWidth;
        module.hostHeight = c.storedHeight;
        module.minimized = c.minimized;
        // Unlike the stored size, this one takes the attached plugin's editor into account.
        const auto size = getModuleSize (module);
        EXPECT_FLOAT_EQ (size.width, c.width);
        EXPECT_FLOAT_EQ (size.height, c.height);
    }
}

TEST (ModuleGeometry, ScaledRectanglesAndGaps)
{
    auto scope = makeModuleRecord (kind::trioAg203, 1, {});
    const auto stored = getModuleStoredSize (scope);
    // Some kinds are drawn at their own scale, here 1.08 and below 0.92, so stored and scaled
    // sizes must not be mixed.
    EXPECT_FLOAT_EQ (getModuleScaledSize (scope).width, stored.width * 1.08f);
    auto euclidean = makeModuleRecord (kind::euclidean, 2, {});
    EXPECT_FLOAT_EQ (getModuleScaledSize (euclidean).height, getModuleStoredSize (euclidean).height * 0.92f);

    const auto size = getModuleScaledSize (makeModuleRecord (kind::oscillator, 1, {}));
    auto a = makeModuleRecord (kind::oscillator, 1, { 0, 0 });
    // Both modules share the same top, so only the 100 between their sides counts, and 100 * 100
    // is 10000.
    auto b = makeModuleRecord (kind::oscillator, 2, { size.width + 100, 0 });
    EXPECT_EQ (a.gapSquaredTo (b), 10000.0f);
    EXPECT_EQ (b.gapSquaredTo (a), 10000.0f);
    // Now they are apart on both axes, and the squares add up: 10000 + 10000.
    b.y = size.height + 100;
    EXPECT_EQ (a.gapSquaredTo (b), 20000.0f);
    b.x = size.width;
    b.y = 10;
    EXPECT_EQ (a.gapSquaredTo (b), 0.0f) << "touching";
}

TEST (ModuleGeometry, GroupContentArea)
{
    ModuleGroup group;
    group.x = 100;
    group.y = 200;
    group.width = 400;
    group.height = 300;
    // A margin of 24 on each side leaves 400 - 48 = 352 by 300 - 48 = 252.
    EXPECT_EQ (group.getContentArea(), juce::Rectangle<float> (124, 224, 352, 252));
    group.title = "Voice";
    // A title takes another 24 from the top, so the area starts lower and loses the same height.
    EXPECT_EQ (group.getContentArea(), juce::Rectangle<float> (124, 248, 352, 228));
    group.width = 10;
    group.height = 50;
    // The margins exceed the group's size here; width and height stop at 0 instead of going
    // negative, and the corner stays where it was.
    EXPECT_EQ (group.getContentArea(), juce::Rectangle<float> (124, 248, 0, 0));
}

TEST (ModuleGeometry, ModulesOutsideTheirGroup)
{
    Patch patch;
    patch.modules.push_back (makeModuleRecord (kind::oscillator, 1, { 24, 24 }));
    const auto size = getModuleScaledSize (patch.modules[0]);

    ModuleGroup group;
    group.id = 1;
    group.members = { 1, 99 };
    // The group is 48 larger than the module in both directions, so the module at 24, 24 exactly
    // fills the content area and the smallest move shows.
    group.width = size.width + 48;
    group.height = size.height + 48;
    patch.groups = { group };
    EXPECT_FALSE (patch.hasModuleOutsideGroup()) << "a member that is no module is skipped";

    // This is 0.005 beyond the left edge, which counts as rounding; the 0.02 tried next does not.
    patch.modules[0].x = 23.995f;
    EXPECT_FALSE (patch.hasModuleOutsideGroup()) << "within the tolerance";
    patch.modules[0].x = 23.98f;
    EXPECT_TRUE (patch.hasModuleOutsideGroup());

    patch.modules[0].x = 24;
    patch.groups[0].title = "Voice";
    EXPECT_TRUE (patch.hasModuleOutsideGroup()) << "the title bar takes the top";
}
