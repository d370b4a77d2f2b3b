/*
 * Checks the context menus of modules, groups, parameters and resize counts: which items they
 * offer, what the items change, and when they must do nothing. A typical test loads a patch, asks
 * the canvas for a menu, and either compares describe() with an expected string or runs an item
 * with choose() and reads the document back. Menus are kept as values, so a test can change the
 * patch between opening a menu and choosing from it. The tests that press or click on the canvas
 * look at the rig's shownMenus instead.
 */
#include "CanvasEditingRig.h"

#include "browser/model/ModuleTexts.h"
#include "canvas/ControlGeometry.h"
#include "canvas/editing/InlineEditors.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "faces/model/ResizableModules.h"
#include "performance/ColourPalette.h"

namespace nodewharf
{
namespace
{
/** The top level of a menu: items by text, "*" when ticked, " (off)" when disabled, " >" for a sub-menu,
    "-" for a separator and "[text]" for a section header. */
juce::String describe (const juce::PopupMenu& menu)
{
    // The marks follow the text in a fixed order: tick, off, sub-menu. A disabled Voice sub-menu
    // therefore reads "Voice (off) >". An empty menu gives an empty string, which the tests use to
    // recognise that nothing was offered.
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.add ("-");
        else if (item.isSectionHeader)
            lines.add ("[" + item.text + "]");
        else
            lines.add (item.text + (item.isTicked ? "*" : "") + (item.isEnabled ? "" : " (off)")
                       + (item.subMenu != nullptr ? " >" : ""));
    }
    return lines.joinIntoString ("|");
}

// Searches depth first through the sub-menus as well and returns the first item whose text matches
// exactly, or null. The pointer leads into the menu itself, so the menu must outlive it; a
// temporary menu lasts only to the end of the full expression.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

/** Runs the item called `text` (searched in sub-menus too); false when there is none. */
bool choose (const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findItem (menu, text);
    // Whether the item is enabled is not looked at: a disabled item that has an action is run.
    // Only a missing item or a missing action gives false.
    if (item == nullptr || item->action == nullptr)
        return false;
    item->action();
    // Updates that the action leaves on the message queue are delivered here, so callers can check
    // the result straight away.
    test::pumpMessages();
    return true;
}

// Gives "(none)" when the item is missing or has no sub-menu, which keeps that case apart from a
// sub-menu that is empty.
juce::String describeSubMenu (const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findItem (menu, text);
    return item != nullptr && item->subMenu != nullptr ? describe (*item->subMenu) : "(none)";
}

// Adds patch builders and coordinate helpers to the rig for the menu tests.
class ContextMenus : public test::CanvasEditingRig
{
protected:
    /** Filters 1 to `count`, 400 units apart in a row. */
    void loadFilters (int count)
    {
        Patch patch;
        for (int id = 1; id <= count; ++id)
            addModule (patch, kind::filter, id).x = 400.0f * (float) (id - 1);
        load (patch);
    }

    /** The screen centre of a control's hit area. */
    juce::Point<float> controlPoint (int32_t id, int control) const
    {
        const auto& m = *findModuleById (canvas->getState().patch, id);
        // Hit bounds are relative to the module and unscaled. They are multiplied by the kind's
        // scale before the module's position is added, and only then converted from canvas to
        // screen; adding the position first would scale it too.
        const auto local = controlHitBounds (m, control).getCentre() * moduleScaleForKind (m.kind);
        return canvas->canvasToScreen ({ m.x + local.x, m.y + local.y });
    }

    // Module ids in the document's order, which is the drawing order: the frontmost module comes
    // last, so To Front moves an id to the end.
    std::vector<int32_t> moduleOrder() const
    {
        std::vector<int32_t> ids;
        for (const auto& m : document.copyState().patch.modules)
            ids.push_back (m.id);
        return ids;
    }
};

// Items every module shows after its own ones: drawing order, voice and grouping.
constexpr const char* sharedTail =
    "-|Cut (off)|Copy (off)|Paste|-|Duplicate|Remove|-|To Front|To Back|-|Voice >|-|Group";

TEST_F (ContextMenus, ModuleMenuOffersWhatTheKindHas)
{
    // One kind of module, an optional change to it, and the part of the menu that follows the
    // label and help items.
    struct Case
    {
        const char* name;
        Kind kind;
        // Left empty when the module is tested just as addModule creates it.
        std::function<void (ModuleRecord&)> setUp;
        juce::String expected;
    };
    // Held as a juce::String so that a string literal can be joined to it with +; two literals
    // could not be added.
    const auto tail = juce::String (sharedTail);
    // Kinds whose Voice item is disabled or absent spell out the whole list, because the shared
    // tail contains an enabled Voice sub-menu.
    const Case cases[] = {
        { "a filter", kind::filter, {}, "Minimize|Bypass|" + tail },
        { "a bypassed filter", kind::filter, [] (ModuleRecord& m) { m.bypassed = true; },
          "Minimize|Enable|" + tail },
        { "a minimized filter", kind::filter, [] (ModuleRecord& m) { m.minimized = true; },
          "Expand|Bypass|" + tail },
        { "a Text module: no bypass, no voice",
          kind::text,
          {},
          "Minimize|-|Cut (off)|Copy (off)|Paste|-|Duplicate|Remove|-|To Front|To Back|-|Group" },
        { "a Visualizer shown in full", kind::visualizer, {}, "Graph Only|Bypass|" + tail },
        { "a Visualizer showing its graph", kind::visualizer,
          [] (ModuleRecord& m) { m.visualizerGraphOnly = true; }, "Expand|Bypass|" + tail },
        { "a Host",
          kind::host,
          {},
          "Minimize|Bypass|Latency Compensation*|Buffer Size >|-|Cut (off)|Copy (off)|Paste|-|Duplicate|Remove|-|To Front|To Back|-|Voice (off) >|-|Group" },
        { "a Pitch Shifter", kind::pitchShifter, {}, "Minimize|Bypass|Latency Compensation*|" + tail },
        { "a Limiter", kind::limiter, {}, "Minimize|Bypass|Latency Compensation*|" + tail },
        { "the audio output: fixed voice",
          kind::output,
          {},
          "Minimize|Bypass|-|Cut (off)|Copy (off)|Paste|-|Duplicate|Remove|-|To Front|To Back|-|Voice (off) >|-|Group" },
        { "a Sample Player", kind::samplePlayer, {}, "Filtered Downsampling*|Minimize|Bypass|" + tail },
        { "a Sample Player playing unfiltered", kind::samplePlayer,
          [] (ModuleRecord& m) { m.filteredPlayback = false; },
          "Filtered Downsampling|Minimize|Bypass|" + tail },
        { "a Granular Oscillator without a sample", kind::granularOscillator, {}, "Minimize|Bypass|" + tail },
        { "a Granular Oscillator with a sample file", kind::granularOscillator,
          [] (ModuleRecord& m) { m.samplePath = "/samples/missing.wav"; },
          "Use Built-in Sine|Minimize|Bypass|" + tail },
        { "a Wavetable Oscillator",
          kind::wavetableOscillator,
          {},
          "Browse Wavetables...|Minimize|Bypass|" + tail },
        { "a Wavetable Filter", kind::wavetableFilter, {}, "Browse Wavetables...|Minimize|Bypass|" + tail },
        { "a quad mixer", kind::quadMixer, {}, "Channel Count >|Minimize|Bypass|" + tail },
        { "a CV mixer", kind::cvMixer, {}, "Channel Count >|Minimize|Bypass|" + tail },
        { "a Sequential Switch", kind::sequentialSwitch, {}, "Input Count >|Minimize|Bypass|" + tail },
        { "a Passive Mixer", kind::passiveMixer, {}, "Input Count >|Minimize|Bypass|" + tail },
        { "16 pads", kind::pads, {}, "Pad Grid >|Minimize|Bypass|" + tail },
        { "4 pads", kind::pads4, {}, "Pad Grid >|Minimize|Bypass|" + tail },
        { "Gate Buttons", kind::gateButtons, {}, "Button Count >|Minimize|Bypass|" + tail },
    };
    for (const auto& c : cases)
    {
        Patch patch;
        auto& module = addModule (patch, c.kind, 1);
        // An empty std::function tests false, and calling it would throw.
        if (c.setUp)
            c.setUp (module);
        load (patch);
        // The label and help items lead every module's menu, so they are added here and not
        // repeated in the table. For the plain filter the full text begins "Add Label...|Patch
        // Help|-|Minimize|Bypass|-|Cut (off)".
        EXPECT_EQ (describe (canvas->showModuleMenu (1)), "Add Label...|Patch Help|-|" + c.expected)
            << c.name;
    }
    // A label that is not empty changes the first item from Add to Edit.
    Patch labelled;
    addModule (labelled, kind::filter, 1).customLabel = "Bass";
    load (labelled);
    EXPECT_TRUE (describe (canvas->showModuleMenu (1)).startsWith ("Edit Label...|Patch Help|-|Minimize|"));
    EXPECT_EQ (describe (canvas->showModuleMenu (99)), "") << "a module not in the copy";
}

TEST_F (ContextMenus, SubMenusTickTheModulesSetting)
{
    Patch patch;
    addModule (patch, kind::host, 1).hostBufferSize = 32;
    // The mode is the position in the list Auto, Mono, Poly, so 2 ticks Poly.
    addModule (patch, kind::filter, 2).voiceMode = 2;
    // Nothing is set on this module: the tick follows from the kind, pads8 being the 4 × 2 grid
    // between pads4 and pads.
    addModule (patch, kind::pads8, 3);
    addModule (patch, kind::gateButtons, 4).buttons = 3;
    // The count is the two basic channels plus the extra ones, so 1 extra input ticks "3
    // channels". Having an extra input is also what brings in "Remove Specific Input"; module 6
    // has none and its list ends at 8 channels.
    addModule (patch, kind::quadMixer, 5).extraInputs = 1;
    addModule (patch, kind::quadMixer, 6);
    load (patch);
    EXPECT_EQ (describeSubMenu (canvas->showModuleMenu (1), "Buffer Size"),
               "16 samples|32 samples*|64 samples");
    EXPECT_EQ (describeSubMenu (canvas->showModuleMenu (2), "Voice"), "Auto|Mono|Poly*");
    EXPECT_EQ (describeSubMenu (canvas->showModuleMenu (3), "Pad Grid"), "2 × 2|4 × 2*|4 × 4");
    EXPECT_EQ (describeSubMenu (canvas->showModuleMenu (4), "Button Count"),
               "1 button|2 buttons|3 buttons*|4 buttons|5 buttons|6 buttons|7 buttons|8 buttons");
    EXPECT_EQ (describeSubMenu (canvas->showModuleMenu (5), "Channel Count"),
               "2 channels|3 channels*|4 channels|5 channels|6 channels|7 channels|8 channels|-|"
               "Remove Specific Input >");
    EXPECT_EQ (describeSubMenu (canvas->showModuleMenu (6), "Channel Count"),
               "2 channels*|3 channels|4 channels|5 channels|6 channels|7 channels|8 channels")
        << "no extra input to remove";
}

TEST_F (ContextMenus, ModuleMenuItemsChangeTheModule)
{
    Patch patch;
    addModule (patch, kind::host, 1);
    addModule (patch, kind::samplePlayer, 2).x = 800.0f;
    addModule (patch, kind::filter, 3).x = 1600.0f;
    load (patch);

    // choose() searches sub-menus, so an entry of Buffer Size can be named directly. A fresh menu
    // is requested for each choice because the previous one was built from the state before the
    // edit.
    EXPECT_TRUE (choose (canvas->showModuleMenu (1), "16 samples"));
    EXPECT_EQ (module (1).hostBufferSize, 16);
    EXPECT_TRUE (choose (canvas->showModuleMenu (1), "Latency Compensation"));
    // The item sits in a module's menu, but the flag belongs to the patch and not to the module
    // record.
    EXPECT_FALSE (document.copyState().patch.hostLatencyCompensation);
    EXPECT_TRUE (choose (canvas->showModuleMenu (3), "Poly"));
    EXPECT_EQ (module (3).voiceMode, 2);
    EXPECT_TRUE (choose (canvas->showModuleMenu (3), "Minimize"));
    EXPECT_TRUE (module (3).minimized);
    EXPECT_TRUE (choose (canvas->showModuleMenu (3), "Bypass"));
    EXPECT_TRUE (module (3).bypassed);

    // Two menus opened before either choice toggle the flag once.
    const auto first = canvas->showModuleMenu (2);
    const auto second = canvas->showModuleMenu (2);
    choose (first, "Filtered Downsampling");
    choose (second, "Filtered Downsampling");
    // The flag starts as true. Two real toggles would bring it back to true, so false shows that
    // the second menu did not undo the first.
    EXPECT_FALSE (module (2).filteredPlayback);
}

TEST_F (ContextMenus, LabelAndTitleItemsOpenTheirEditors)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addModule (patch, kind::filter, 2).x = 800.0f;
    addGroup (patch, 1, { 2 }, { 780.0f, -40.0f, 400.0f, 400.0f });
    load (patch);
    auto& editors = canvas->getTextEditors();
    // Opened while module 1 still exists and chosen from after its removal.
    const auto stale = canvas->showModuleMenu (1);
    choose (canvas->showGroupMenu (1), "Add title...");
    EXPECT_EQ (editors.titleEditorGroup, 1);
    canvas->closeGroupTitleEditor (false);

    document.removeModules ({ 1 }, false);
    test::pumpMessages();
    choose (stale, "Add Label...");
    // Checked before the dialog for module 2 is opened, because both would appear in the same
    // field.
    EXPECT_EQ (editors.textEntryDialog, nullptr) << "the module is gone";
    choose (canvas->showModuleMenu (2), "Add Label...");
    EXPECT_NE (editors.textEntryDialog, nullptr);
    // Dismisses the dialog through its own button and lets the close run, so that it does not stay
    // open past the test.
    editors.textEntryDialog->cancelButton.triggerClick();
    test::pumpMessages();
}

TEST_F (ContextMenus, SelectionWideItemsActOnEverySelectedModule)
{
    loadFilters (4);
    canvas->setSelection ({ 1, 2, 3 }, 2);
    // The menu keeps the selection it was opened with. It is used again further down, after the
    // selection has changed, and still means modules 1, 2 and 3.
    const auto menu = canvas->showModuleMenu (2);
    EXPECT_NE (findItem (menu, "Rearrange Selection"), nullptr);

    choose (menu, "Bypass");
    EXPECT_TRUE (module (2).bypassed);
    EXPECT_FALSE (module (1).bypassed || module (3).bypassed) << "bypass acts on the clicked module only";
    choose (menu, "To Front");
    // The three move behind 4 in the list together and keep their order among themselves.
    EXPECT_EQ (moduleOrder(), (std::vector<int32_t> { 4, 1, 2, 3 }));

    // An unselected module's menu acts on that module alone.
    canvas->setSelection ({ 1, 2 }, 1);
    const auto alone = canvas->showModuleMenu (4);
    EXPECT_EQ (findItem (alone, "Rearrange Selection"), nullptr);
    choose (alone, "To Front");
    // Only 4 moves, from the start of the list to the end, although 1 and 2 are selected at this
    // point.
    EXPECT_EQ (moduleOrder(), (std::vector<int32_t> { 1, 2, 3, 4 }));

    choose (menu, "Duplicate");
    // The current selection is { 1, 2 }, but the menu was opened on three modules: 4 + 3 = 7. With
    // two copies it would be 6.
    EXPECT_EQ (document.copyState().patch.modules.size(), 7u) << "the three selected were duplicated";
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 5, 6, 7 })) << "the copies are selected";
    choose (menu, "Remove");
    // The copies are selected by now, yet Remove takes the modules the menu was opened for and
    // leaves 4 and the copies.
    EXPECT_EQ (moduleOrder(), (std::vector<int32_t> { 4, 5, 6, 7 }));
}

TEST_F (ContextMenus, SelectionWideItemsDoNothingOnceASelectedModuleIsGone)
{
    loadFilters (3);
    canvas->setSelection ({ 1, 2, 3 }, 2);
    const auto menu = canvas->showModuleMenu (2);
    // One of the three modules goes while the menu is open. The menu was opened on module 2, which
    // is still there.
    document.removeModules ({ 3 }, false);
    test::pumpMessages();
    const auto before = document.copyState().patch.modules;
    // Bypass would touch only module 2, yet it is refused as well: the whole menu is void once a
    // module it was opened for is missing, not just the items that need all of them.
    for (const auto* item : { "Bypass", "Minimize", "Duplicate", "To Front", "Poly", "Group" })
        choose (menu, item);
    const auto after = document.copyState().patch;
    // Duplicate would have raised the count. This must hold before modules[1] is read below.
    ASSERT_EQ (after.modules.size(), before.size());
    // Index 1 is module 2, the one the menu was opened on, since the remaining order is 1, 2.
    EXPECT_FALSE (after.modules[1].bypassed || after.modules[1].minimized);
    EXPECT_TRUE (after.groups.empty());
}

TEST_F (ContextMenus, AStaleMenuActionDoesNothing)
{
    loadFilters (2);
    // Both menus are opened before the reload so that their actions carry the old identity of the
    // modules.
    const auto menu = canvas->showModuleMenu (1);
    const auto group = canvas->showModuleMenu (2);
    // A preset load with the same module ids: a new generation and new instance tokens.
    document.replaceState (document.copyState(), false);
    test::pumpMessages();
    choose (menu, "Bypass");
    choose (group, "Group");
    // Module 1 exists again under the same id, so finding it by id is not enough for an action to
    // go ahead.
    EXPECT_FALSE (module (1).bypassed);
    EXPECT_TRUE (document.copyState().patch.groups.empty());

    // A menu outliving its canvas does nothing either.
    const auto orphan = canvas->showModuleMenu (1);
    canvas.reset();
    // The menu still holds its action after the canvas is destroyed, so the action has to notice
    // that for itself. The document belongs to the fixture and can still be read.
    choose (orphan, "Bypass");
    EXPECT_FALSE (module (1).bypassed);
}

TEST_F (ContextMenus, CountMenuAppliesTheCountAndReportsLockedCables)
{
    Patch patch;
    addModule (patch, kind::pads, 1);
    addModule (patch, kind::filter, 2).x = 800.0f;
    // The cable leaves the last output, which the 2 × 2 grid no longer has. A cable on one of the
    // first four outputs would survive the change and no lock would be in the way.
    const auto lastOutput = (int) getModuleDescriptor (patch.modules.front())->outputs.size() - 1;
    connect (patch, 1, lastOutput, 2, 0);
    load (patch);
    canvas->setCablesLocked (true, false);
    // The multiplication sign is not ASCII, so the literal is decoded as UTF-8 to match the item's
    // text.
    choose (canvas->buildCountMenu (module (1)), juce::String::fromUTF8 ("2 × 2"));
    // The change is refused as a whole: the count stays at 16 and the user is told why.
    EXPECT_EQ (getResizeCount (module (1)), 16);
    EXPECT_TRUE (saidLast ("Unlock cables to remove connected outputs."));

    canvas->setCablesLocked (false, false);
    choose (canvas->buildCountMenu (module (1)), juce::String::fromUTF8 ("2 × 2"));
    // With cables unlocked the same choice goes through, 2 × 2 giving 4 pads.
    EXPECT_EQ (getResizeCount (module (1)), 4);
    EXPECT_EQ (getResizeCount (*findModuleById (canvas->getState().patch, 1)), 4)
        << "the copy follows at once";
}

TEST_F (ContextMenus, GroupingItemsFollowWhereTheModulesLie)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> ids;
        const char* expected;
    };
    // Group is offered unless the modules all share one group, and Ungroup as soon as one of them
    // is in a group. Modules 1 and 4 therefore get both: 4 is ungrouped, and 1 can leave its
    // group. No modules means no items.
    const Case cases[] = {
        { "one ungrouped module", { 4 }, "Group" },
        { "all in one group", { 1, 2 }, "Ungroup" },
        { "two groups", { 2, 3 }, "Group|Ungroup" },
        { "a grouped and an ungrouped module", { 1, 4 }, "Group|Ungroup" },
        { "nothing", {}, "" },
    };
    Patch patch;
    for (int32_t id = 1; id <= 4; ++id)
        addModule (patch, kind::filter, id).x = 400.0f * (float) (id - 1);
    addGroup (patch, 1, { 1, 2 }, { -20.0f, -40.0f, 800.0f, 400.0f });
    addGroup (patch, 2, { 3 }, { 780.0f, -40.0f, 400.0f, 400.0f });
    load (patch);
    for (const auto& c : cases)
    {
        juce::PopupMenu menu;
        canvas->addGroupingItems (menu, c.ids);
        EXPECT_EQ (describe (menu), c.expected) << c.name;
    }

    juce::PopupMenu menu;
    // Module 3 already belongs to group 2 while 4 is free, so the new group takes in a module from
    // another one.
    canvas->addGroupingItems (menu, { 3, 4 });
    choose (menu, "Group");
    const auto& groups = canvas->getState().patch.groups;
    ASSERT_FALSE (groups.empty());
    // The new group is the last in the list, and its members become the selection.
    EXPECT_EQ (canvas->getSelection(),
               std::set<int32_t> (groups.back().members.begin(), groups.back().members.end()));
    // The first member becomes the primary module.
    EXPECT_EQ (canvas->getPrimarySelection(), groups.back().members.front());
}

TEST_F (ContextMenus, GroupMenuOffersWhatTheGroupAllows)
{
    Patch patch;
    for (int32_t id = 1; id <= 4; ++id)
        addModule (patch, kind::filter, id).x = 400.0f * (float) (id - 1);
    // Only this group has a title, so its menu says "Edit title..." where the other says "Add
    // title...".
    addGroup (patch, 1, { 1, 2 }, { -20.0f, -40.0f, 800.0f, 400.0f }, "Voice");
    addGroup (patch, 2, { 3 }, { 780.0f, -40.0f, 400.0f, 400.0f });
    load (patch);
    // The part that every group menu here shares. "Group colors" is the text of the item that
    // carries the colour palette.
    const juce::String colours = "[Group color]|Group colors|-|Lock All Parameters|Unlock All Parameters|-|";

    // Rearranging this selection would be the same as rearranging the group, so only "Rearrange
    // Group" appears.
    canvas->setSelection ({ 1, 2 }, 1);
    EXPECT_EQ (describe (canvas->showGroupMenu (1)),
               "Edit title...|-|" + colours + "Compact Group|Rearrange Group|Ungroup")
        << "the selection is exactly the group";
    // Now the selection and the group differ, 4 being outside it and 2 unselected, and both
    // rearrange items are offered.
    canvas->setSelection ({ 1, 4 }, 1);
    EXPECT_EQ (describe (canvas->showGroupMenu (1)),
               "Edit title...|-|" + colours + "Compact Group|Rearrange Group|Rearrange Selection|Ungroup");
    EXPECT_EQ (describe (canvas->showGroupMenu (2)), "Add title...|-|" + colours + "Compact Group|Ungroup")
        << "one member";
    EXPECT_EQ (describe (canvas->showGroupMenu (9)), "");

    // Once the group's only member is minimized, the compact item turns into its opposite.
    document.setModuleMinimized (3, true);
    test::pumpMessages();
    EXPECT_EQ (describe (canvas->showGroupMenu (2)), "Add title...|-|" + colours + "Expand Group|Ungroup");

    choose (canvas->showGroupMenu (1), "Lock All Parameters");
    // Both members of group 1 are locked; module 3, in the other group, is not.
    EXPECT_TRUE (module (1).locked[0] && module (2).locked[0]);
    EXPECT_FALSE (module (3).locked[0]);
}

TEST_F (ContextMenus, GroupPaletteSetsTheColourOnlyWhenItChanges)
{
    Patch patch;
    addModule (patch, kind::filter, 1);
    addGroup (patch, 1, { 1 }, { -20.0f, -40.0f, 400.0f, 400.0f }).colour = 2;
    load (patch);
    const auto menu = canvas->showGroupMenu (1);
    const juce::PopupMenu::Item* paletteItem = nullptr;
    // The palette is recognised by its custom component and not by its text. If several items had
    // one, the last would be used.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().customComponent != nullptr)
            paletteItem = &it.getItem();
    ASSERT_NE (paletteItem, nullptr);
    EXPECT_EQ (paletteItem->itemID, 100);
    // The cast is to a reference, so a component of another type throws and fails the test here.
    auto& palette = dynamic_cast<ui::ColourPalette&> (*paletteItem->customComponent);
    // Asserted before swatches 2 and 5 are indexed.
    ASSERT_EQ (palette.swatches.size(), 8u);
    EXPECT_TRUE (palette.swatches[2]->getToggleState());

    // Works as a sign of an edit only because loading the patch leaves nothing to undo.
    const auto undoable = [this] { return document.canUndo(); };
    palette.swatches[2]->triggerClick();
    test::pumpMessages();
    EXPECT_FALSE (undoable()) << "the same colour is no edit";
    // A different swatch stores its own index as the colour.
    palette.swatches[5]->triggerClick();
    test::pumpMessages();
    EXPECT_EQ (document.copyState().patch.groups.front().colour, 5);
}

TEST_F (ContextMenus, ParameterMenuHoldsLearnLockAndMacros)
{
    Patch patch;
    auto& lfo = addModule (patch, kind::lfo, 1);
    lfo.customLabel = "Wobble";
    // The lock decides that the sub-menu says "Unlock" for this parameter, and the CC number below
    // gives "Remove CC(7)".
    lfo.locked[lfoModule::rate] = true;
    lfo.midiCC[lfoModule::rate] = 7;
    // Slot 0 drives the synced rate, slot 1 two other parameters and slot 2 a single one, which
    // covers the forms a label can take; the remaining slots are free.
    patch.macros[0].targets = { macroTarget (1, lfoModule::division) };
    patch.macros[1].name = "Drive";
    patch.macros[1].targets = { macroTarget (1, lfoModule::depth), macroTarget (1, lfoModule::offset) };
    patch.macros[2].targets = { macroTarget (1, lfoModule::depth) };
    load (patch);
    const auto point = controlPoint (1, lfoModule::rate);
    const auto menu = canvas->showParameterMenu (point);

    const auto rateName = getModuleDescriptor (module (1))->parameters[lfoModule::rate].name;
    EXPECT_EQ (describe (menu), "[" + rateName + "]|MIDI Learn >|-|Parameter Lock >|-|Assign to Macro >");
    EXPECT_EQ (describeSubMenu (menu, "MIDI Learn"), "Remove CC(7)|Assign MIDI CC >");
    EXPECT_EQ (describeSubMenu (menu, "Parameter Lock"), "Unlock|-|Lock All|Unlock All");
    EXPECT_NE (findItem (menu, "Unlock")->image, nullptr) << "a padlock";

    // The sub-menu is owned by the item inside menu, so this pointer is good only while menu
    // exists.
    const auto* macros = findItem (menu, "Assign to Macro")->subMenu.get();
    juce::StringArray labels;
    for (juce::PopupMenu::MenuItemIterator it (*macros); it.next();)
        labels.add (it.getItem().text + (it.getItem().isTicked ? "*" : ""));
    // One item for each macro slot. Asserted because labels is indexed up to 63 below.
    ASSERT_EQ (labels.size(), 64);
    const auto& descriptor = *getModuleDescriptor (module (1));
    const auto divisionName = descriptor.parameters[lfoModule::division].name;
    const auto title = getModuleDisplayName (descriptor, canvas->getPatchLabels());
    // A slot without a name of its own is called by its number counted from 1, so slot 0 is "Macro
    // 1". A single target is written out in full with the module's label. The tick treats the free
    // and the synced rate as one control.
    EXPECT_EQ (labels[0], "Macro 1: " + title + " - Wobble #1 / " + divisionName + "*")
        << "the synced rate's macro ticks the free rate";
    // With more than one target only their number is shown. There is no tick, as neither target is
    // the rate.
    EXPECT_EQ (labels[1], "Drive: 2 parameters");
    EXPECT_EQ (labels[2],
               "Macro 3: " + title + " - Wobble #1 / " + descriptor.parameters[lfoModule::depth].name);
    EXPECT_EQ (labels[63], "Macro 64: Unassigned");

    EXPECT_EQ (describe (canvas->showParameterMenu ({ 1500.0f, 900.0f })), "") << "no module there";
}

TEST_F (ContextMenus, SyncedRateIsTickedUnderTheFreeRatesMacro)
{
    Patch patch;
    auto& lfo = addModule (patch, kind::lfo, 1);
    // With sync on, the menu is opened on the division control, while the macro below targets the
    // free rate: the reverse of the case before.
    lfo.values[lfoModule::sync] = 1.0f;
    patch.macros[4].targets = { macroTarget (1, lfoModule::rate) };
    load (patch);
    const auto menu = canvas->showParameterMenu (controlPoint (1, lfoModule::division));
    const auto* macros = findItem (menu, "Assign to Macro");
    ASSERT_NE (macros, nullptr);
    int slot = 0;
    // Macro 5, at index 4, has the only tick among the slots.
    for (juce::PopupMenu::MenuItemIterator it (*macros->subMenu); it.next(); ++slot)
        EXPECT_EQ (it.getItem().isTicked, slot == 4) << slot;
}

TEST_F (ContextMenus, ParameterMenuActions)
{
    Patch patch;
    addModule (patch, kind::lfo, 1);
    addModule (patch, kind::filter, 2).x = 800.0f;
    load (patch);
    std::vector<juce::String> calls;
    auto learning = true;
    // The callback reads learning by reference, so setting the variable later changes what the
    // canvas is told without installing a new callback.
    canvas->isMidiLearning = [&] (int32_t id, int p) { return learning && id == 1 && p == lfoModule::rate; };
    canvas->onBeginMidiLearn = [&] (int32_t id, int p)
    { calls.push_back ("begin " + juce::String (id) + " " + juce::String (p)); };
    canvas->onCancelMidiLearn = [&] { calls.push_back ("cancel"); };
    canvas->onShowMacroPanel = [&] { calls.push_back ("macros"); };
    const auto point = controlPoint (1, lfoModule::rate);

    // Choosing CC 7 while learning disarms learning and assigns it.
    EXPECT_EQ (describeSubMenu (canvas->showParameterMenu (point), "MIDI Learn"),
               "Learning... (off)|Stop Learning|Assign MIDI CC >");
    // The CC entries lie two levels down, under "MIDI Learn" and "Assign MIDI CC"; the recursive
    // search finds them by text.
    choose (canvas->showParameterMenu (point), "CC 7");
    EXPECT_EQ (module (1).midiCC[lfoModule::rate], 7);
    learning = false;
    choose (canvas->showParameterMenu (point), "Remove CC(7)");
    // -1 means that no controller is assigned.
    EXPECT_EQ (module (1).midiCC[lfoModule::rate], -1);
    choose (canvas->showParameterMenu (point), "Learn...");
    // Both assigning a CC and removing one report a cancel, the second even though learning was
    // already false. "begin 1 0" is module 1 and parameter index 0, the rate.
    EXPECT_EQ (calls, (std::vector<juce::String> { "cancel", "cancel", "begin 1 0" }));

    calls.clear();
    choose (canvas->showParameterMenu (point), "Lock");
    EXPECT_TRUE (module (1).locked[lfoModule::rate]);
    // Unlock All runs first so that the locks checked below can only come from Lock All.
    choose (canvas->showParameterMenu (point), "Unlock All");
    choose (canvas->showParameterMenu (point), "Lock All");
    // The menu was opened on module 1, yet module 2 is locked too, from index 0 up to 95.
    EXPECT_TRUE (module (2).locked[0] && module (2).locked[95]) << "every parameter of every module";

    choose (canvas->showParameterMenu (point), "Macro 1: Unassigned");
    EXPECT_EQ (document.copyState().patch.macros[0].targets.size(), 1u);
    // A successful assignment asks for the macro panel once.
    EXPECT_EQ (calls, (std::vector<juce::String> { "macros" }));
    // The slot already drives the parameter: refused, and the panel stays shut.
    const auto again = canvas->showParameterMenu (point);
    // The slot's label now names its target, so it can no longer be found as "Macro 1:
    // Unassigned"; the first item of the sub-menu is taken instead.
    const auto* first = findItem (again, "Assign to Macro")->subMenu.get();
    juce::PopupMenu::MenuItemIterator it (*first);
    ASSERT_TRUE (it.next());
    EXPECT_TRUE (it.getItem().isTicked);
    it.getItem().action();
    // Still only the "macros" entry from the first assignment.
    EXPECT_EQ (calls.size(), 1u);
}

TEST_F (ContextMenus, RightPressesOpenTheMenuOfWhatLiesThere)
{
    Patch patch;
    addModule (patch, kind::lfo, 1);
    addModule (patch, kind::filter, 2).x = 800.0f;
    addGroup (patch, 1, { 2 }, { 780.0f, -40.0f, 400.0f, 600.0f });
    load (patch);

    press (controlPoint (1, lfoModule::rate), right);
    release (controlPoint (1, lfoModule::rate), right);
    press (header (2), right);
    release (header (2), right);
    // The frame spans x 780 to 1180 and y -40 to 560, so (1000, 500) is inside it, in the part
    // below the filter.
    const auto frame = canvas->canvasToScreen ({ 1000.0f, 500.0f });
    press (frame, right);
    release (frame, right);
    // One menu for each press, in the order pressed; the indexes below depend on that.
    ASSERT_EQ (shownMenus.size(), 3u);
    EXPECT_TRUE (describe (shownMenus[0].menu).contains ("MIDI Learn")) << "on a control: the parameter menu";
    EXPECT_TRUE (describe (shownMenus[1].menu).startsWith ("Add Label...|Patch Help|-|Minimize|Bypass"))
        << "elsewhere on a module";
    EXPECT_TRUE (describe (shownMenus[2].menu).contains ("Group colors")) << "on a group frame";
    for (const auto& shown : shownMenus)
        EXPECT_EQ (shown.itemHeight, 24);
    // The menu is placed at the point that was pressed.
    EXPECT_EQ (shownMenus[1].point, header (2));
    EXPECT_EQ (canvas->getSelection(), std::set<int32_t> ({ 2 })) << "the right-clicked module is selected";
}

TEST_F (ContextMenus, LongPressesOpenTheParameterGroupAndModuleMenus)
{
    Patch patch;
    addModule (patch, kind::lfo, 1);
    addModule (patch, kind::filter, 2).x = 800.0f;
    addGroup (patch, 1, { 2 }, { 780.0f, -40.0f, 400.0f, 600.0f });
    load (patch);

    // Performs a whole long press at p and describes the menu found while the finger is still
    // down, or "(none)". The check has to come before the release, because the release ends the
    // press.
    const auto hold = [this] (juce::Point<float> p)
    {
        press (p, left, true, 1);
        clockMs += 500.0;
        auto menu = canvas->checkLongPress (clockMs);
        release (p, left, true, 1);
        return menu ? describe (menu->second) : juce::String ("(none)");
    };
    EXPECT_TRUE (hold (controlPoint (1, lfoModule::rate)).contains ("Assign to Macro"));
    EXPECT_TRUE (hold (canvas->canvasToScreen ({ 1000.0f, 500.0f })).contains ("Group colors"));
    EXPECT_EQ (hold (header (2)), "(none)") << "the module menu waits for the release";
    // The parameter and group menus were handed back by checkLongPress and not recorded here, so
    // the module menu shown at the release is the only entry.
    ASSERT_EQ (shownMenus.size(), 1u);
    EXPECT_TRUE (describe (shownMenus[0].menu).startsWith ("Add Label...|Patch Help|-|Minimize|Bypass"));
    // Items are 28 high here, against 24 for menus opened with the right button.
    EXPECT_EQ (shownMenus[0].itemHeight, 28);
    EXPECT_EQ (shownMenus[0].point, header (2));
}

TEST_F (ContextMenus, ClickingTheResizeCornerOpensTheCountMenu)
{
    Patch patch;
    addModule (patch, kind::quadMixer, 1);
    load (patch);
    const auto& m = module (1);
    // As with controls, the corner is given in unscaled module coordinates and scaled before the
    // module's position is added.
    const auto corner = getResizeCornerBounds (m).getCentre() * moduleScaleForKind (m.kind);
    const auto point = canvas->canvasToScreen ({ m.x + corner.x, m.y + corner.y });
    click (point);
    ASSERT_EQ (shownMenus.size(), 1u);
    EXPECT_TRUE (describe (shownMenus[0].menu).startsWith ("2 channels"));
    // The taller items are used here too, although this is a plain click and not a long press.
    EXPECT_EQ (shownMenus[0].itemHeight, 28);
}
} // namespace
} // namespace nodewharf
