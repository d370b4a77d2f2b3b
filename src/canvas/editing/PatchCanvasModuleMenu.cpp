/*
 * Builds the popup menus for a module, its element count, its grouping and the empty canvas, and
 * hands them to a presenter. A menu is made from the state at the moment it opens, but its
 * callbacks run later, so each action is wrapped in a guard created from the module ids it
 * concerns and that state. Callbacks capture ids and plain values rather than record pointers, and
 * those that edit the document directly look the module up again under the document lock. The
 * module menu gathers its targets once and passes them on to the rearranging and grouping helpers.
 */
#include "canvas/PatchCanvas.h"
#include "canvas/editing/GuardedMenuAction.h"
#include "canvas/editing/MenuPresentation.h"

#include "catalogue/KindTraits.h"
#include "document/RecordHelpers.h"
#include "faces/model/ResizableModules.h"
#include "kit/painting/MenuIcons.h"

namespace nodewharf
{
namespace
{
/** The host buffer sizes a Host module offers, in samples. */
constexpr int hostBufferSizes[] = { 16, 32, 64 };

// The order of the tests matters only if a kind passes more than one; whatever passes none is
// taken to be sized by its inputs.
juce::String countMenuTitle (Kind k)
{
    if (isPadsKind (k))
        return "Pad Grid";
    if (k == kind::gateButtons)
        return "Button Count";
    if (isMixerKind (k) || k == kind::cvMixer)
        return "Channel Count";
    return "Input Count";
}

/** The first group of the patch, in group order, whose members hold the module; 0 for none. */
int32_t firstGroupHolding (const Patch& patch, int32_t moduleId)
{
    const auto* group = findGroupContaining (patch, moduleId);
    return group != nullptr ? group->id : 0;
}
} // namespace

// An installed menuPresenter replaces the normal popup entirely and receives the same point, menu
// and item height. Menus opened in this way must therefore not rely on showMenuAt having run.
void PatchCanvas::presentMenu (juce::Point<float> point, juce::PopupMenu menu, int itemHeight)
{
    if (menuPresenter)
        menuPresenter (point, std::move (menu), itemHeight);
    else
        showMenuAt (*this, point, std::move (menu), itemHeight);
}

void PatchCanvas::openModuleContextMenu (juce::Point<float> point, const ModuleRecord& module)
{
    // parameterAt gives a negative index when the point is on no parameter, and then the menu of
    // the whole module is used.
    auto menu = parameterAt (module, point) >= 0 ? showParameterMenu (point) : showModuleMenu (module.id);
    presentMenu (point, std::move (menu), pointerMenuItemHeight);
}

void PatchCanvas::openBackgroundMenu (juce::Point<float> point, juce::Point<float> canvasPoint)
{
    // With fewer than two modules selected there is nothing to rearrange, so the menu would hold a
    // single item; the module picker opens at once instead.
    if (selection.size() < 2)
    {
        openModulePickerAt (canvasPoint);
        return;
    }
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    addRearrangeSelectionItem (menu, { selection.begin(), selection.end() });
    // The guard gets no ids because adding a module depends on none of the existing ones. The
    // picker opens at the canvas point of the original press, not at the place where the menu item
    // was clicked.
    menu.addItem ("Add Module...",
                  guardedMenuAction (wrapGuardedAction ({}, state),
                                     [canvasPoint] (PatchCanvas& c) { c.openModulePickerAt (canvasPoint); }));
    presentMenu (point, std::move (menu), pointerMenuItemHeight);
}

// Returns an empty menu when the module is no longer in the patch. Items appear by kind and by the
// module's present state, and ticks and wording are fixed when the menu is built.
juce::PopupMenu PatchCanvas::showModuleMenu (int32_t moduleId)
{
    juce::PopupMenu menu;
    const auto* found = findModuleById (state.patch, moduleId);
    if (found == nullptr)
        return menu;
    // Copied, so that the items below are built from one fixed record instead of a pointer into
    // state.patch.
    const auto module = *found;
    const auto k = module.kind;
    menu.setLookAndFeel (&getLookAndFeel());

    const auto single = wrapGuardedAction ({ moduleId }, state);
    // The menu acts on the whole selection only when the clicked module belongs to it. With 3, 5
    // and 8 selected, a menu on 5 targets all three, while a menu on 9 targets 9 alone.
    std::vector<int32_t> targets { moduleId };
    if (selection.count (moduleId) != 0)
        targets.assign (selection.begin(), selection.end());
    const auto all = wrapGuardedAction (targets, state);

    ui::addIconMenuItem (
        menu, module.customLabel.isNotEmpty() ? "Edit Label..." : "Add Label...", ui::rename,
        guardedMenuAction (single, [moduleId] (PatchCanvas& c) { c.showModuleLabelEditor (moduleId); }));
    if (k != kind::externalModule)
    {
        ui::addIconMenuItem (
            menu, "Patch Help", ui::patchHelp,
            guardedMenuAction (single, [moduleId] (PatchCanvas& c) { c.openModuleHelp (moduleId); }));
        menu.addSeparator();
    }
    if (getResizeCount (module) != 0)
        menu.addSubMenu (countMenuTitle (k), buildCountMenu (module));
    if (usesWavetableKind (k))
        menu.addItem ("Browse Wavetables...", guardedMenuAction (all, [moduleId] (PatchCanvas& c)
                                                                 { c.openWavetableBrowser (moduleId); }));

    if (k == kind::samplePlayer)
    {
        // The wanted value is fixed while the menu is built, so the action sets what the tick
        // promised instead of flipping whatever it finds later.
        const auto filtered = ! module.filteredPlayback;
        ui::addIconMenuItem (menu, "Filtered Downsampling", ui::filteredDownsampling,
                             guardedMenuAction (all,
                                                [moduleId, filtered] (PatchCanvas& canvas)
                                                {
                                                    auto& doc = canvas.getDocument();
                                                    // Held from the read to the edit, so no other thread
                                                    // that takes this lock can change the module between
                                                    // the check and the change.
                                                    const juce::ScopedLock lock (doc.getLock());
                                                    const auto live = doc.copyState();
                                                    const auto* m = findModuleById (live.patch, moduleId);
                                                    // Leaves the document untouched if the module has
                                                    // gone, has become another kind or already has the
                                                    // wanted value, so no needless edit is made.
                                                    if (m == nullptr || m->kind != kind::samplePlayer
                                                        || m->filteredPlayback == filtered)
                                                        return;
                                                    doc.edit (
                                                        [moduleId, filtered] (DocumentState& s)
                                                        {
                                                            // Looked up again because the pointer above leads
                                                            // into the copy, and writing through that would not
                                                            // reach the document.
                                                            if (auto* target =
                                                                    findModuleById (s.patch, moduleId))
                                                                target->filteredPlayback = filtered;
                                                        },
                                                        1, 0);
                                                }),
                             true, module.filteredPlayback);
    }
    // Offered only when a sample is loaded or a path to one is stored; without either there is
    // nothing to clear.
    if (k == kind::granularOscillator && (module.sample != nullptr || module.samplePath.isNotEmpty()))
        ui::addIconMenuItem (menu, "Use Built-in Sine", ui::expand,
                             guardedMenuAction (all, [moduleId] (PatchCanvas& c)
                                                { c.getDocument().clearModuleSample (moduleId); }));

    // A visualizer has a second reduced form that shows just the graph. Both forms count as
    // reduced, so the item offers Expand for either, and a full visualizer is offered Graph Only
    // instead of Minimize.
    const auto reduced = module.minimized || (k == kind::visualizer && module.visualizerGraphOnly);
    const auto minimizeText = reduced ? "Expand" : k == kind::visualizer ? "Graph Only" : "Minimize";
    ui::addIconMenuItem (menu, minimizeText, reduced ? ui::expand : ui::minimize,
                         guardedMenuAction (all, [moduleId, minimize = ! reduced] (PatchCanvas& c)
                                            { c.getDocument().setModuleMinimized (moduleId, minimize); }));
    if (k != kind::text)
        ui::addIconMenuItem (menu, module.bypassed ? "Enable" : "Bypass", ui::power,
                             guardedMenuAction (all, [moduleId, bypass = ! module.bypassed] (PatchCanvas& c)
                                                { c.getDocument().setModuleBypassed (moduleId, bypass); }));

    // This setting belongs to the patch, not to the module, though it is reached through modules
    // of certain kinds.
    if (hasLatencyCompensationSwitch (k))
        menu.addItem ("Latency Compensation", true, state.patch.hostLatencyCompensation,
                      guardedMenuAction (all,
                                         [] (PatchCanvas& canvas)
                                         {
                                             auto& doc = canvas.getDocument();
                                             const juce::ScopedLock lock (doc.getLock());
                                             // Unlike the sample player item, this one flips the
                                             // value found at the time of the click, read under
                                             // the same lock as the edit.
                                             const auto on = ! doc.copyState().patch.hostLatencyCompensation;
                                             doc.edit ([on] (DocumentState& s)
                                                       { s.patch.hostLatencyCompensation = on; },
                                                       1, 0);
                                         }));
    if (k == kind::host)
    {
        juce::PopupMenu sizes;
        // One item per offered size, with a tick on the present one. A stored size outside the
        // list leaves every item without a tick.
        for (const auto size : hostBufferSizes)
            sizes.addItem (
                juce::String (size) + " samples", true, module.hostBufferSize == size,
                guardedMenuAction (single,
                                   [moduleId, size] (PatchCanvas& canvas)
                                   {
                                       auto& doc = canvas.getDocument();
                                       const juce::ScopedLock lock (doc.getLock());
                                       const auto live = doc.copyState();
                                       const auto* m = findModuleById (live.patch, moduleId);
                                       // The same test as for the sample player: a missing module,
                                       // another kind or an unchanged size ends the action without
                                       // an edit.
                                       if (m == nullptr || m->kind != kind::host || m->hostBufferSize == size)
                                           return;
                                       doc.edit (
                                           [moduleId, size] (DocumentState& s)
                                           {
                                               if (auto* target = findModuleById (s.patch, moduleId))
                                                   target->hostBufferSize = size;
                                           },
                                           1, 0);
                                   }));
        menu.addSubMenu ("Buffer Size", sizes);
    }

    menu.addSeparator();
    addClipboardItems (menu);
    menu.addSeparator();
    // The copies become the new selection through the ids that duplicateModules returns, so a
    // following move or removal applies to them and not to the originals.
    ui::addIconMenuItem (
        menu, "Duplicate", ui::duplicate,
        guardedMenuAction (all, [targets] (PatchCanvas& c)
                           { c.selectAddedModules (c.getDocument().duplicateModules (targets)); }));
    ui::addIconMenuItem (
        menu, "Remove", ui::remove,
        guardedMenuAction (all, [targets] (PatchCanvas& c) { c.removeModules (targets, false); }));
    menu.addSeparator();
    // Adds nothing for a single target, since the helper needs at least two ids.
    addRearrangeSelectionItem (menu, targets);
    ui::addIconMenuItem (menu, "To Front", ui::toFront,
                         guardedMenuAction (all, [targets] (PatchCanvas& c)
                                            { c.getDocument().reorderModules (targets, true); }));
    ui::addIconMenuItem (menu, "To Back", ui::toBack,
                         guardedMenuAction (all, [targets] (PatchCanvas& c)
                                            { c.getDocument().reorderModules (targets, false); }));

    if (k != kind::text)
    {
        menu.addSeparator();
        juce::PopupMenu voices;
        // The position in this table is the stored voice mode: 0 for Auto, 1 for Mono, 2 for Poly.
        // The loop passes the index to the document and compares it with module.voiceMode, so
        // reordering the rows would change what each item sets.
        const std::pair<const char*, int> modes[] = { { "Auto", ui::voiceModeAuto },
                                                      { "Mono", ui::voiceModeMono },
                                                      { "Poly", ui::voiceModePoly } };
        for (int mode = 0; mode < (int) std::size (modes); ++mode)
            ui::addIconMenuItem (voices, modes[mode].first, modes[mode].second,
                                 guardedMenuAction (all, [moduleId, mode] (PatchCanvas& c)
                                                    { c.getDocument().setModuleVoiceMode (moduleId, mode); }),
                                 true, module.voiceMode == mode);
        // Built by hand because the submenu needs both an icon and an enabled state. Kinds with a
        // fixed voice mode still show the entry, but it cannot be opened.
        juce::PopupMenu::Item voice ("Voice");
        voice.image = ui::makeIconPath (ui::voiceModePoly);
        voice.subMenu = std::make_unique<juce::PopupMenu> (std::move (voices));
        voice.isEnabled = ! hasFixedVoiceMode (k);
        menu.addItem (std::move (voice));
    }
    menu.addSeparator();
    addGroupingItems (menu, targets);
    return menu;
}

// Serves as the submenu of the module menu and as the menu that releaseResize opens after a plain
// click on the resize corner. The present count is ticked, and choosing another goes through
// setModuleCount, which respects locked cables.
juce::PopupMenu PatchCanvas::buildCountMenu (const ModuleRecord& module)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    const auto guard = wrapGuardedAction ({ module.id }, state);
    const auto current = getResizeCount (module);
    for (const auto count : getAllowedCounts (module.kind))
        menu.addItem (describeElementCount (module.kind, count), true, count == current,
                      guardedMenuAction (guard, [id = module.id, count] (PatchCanvas& c)
                                         { c.setModuleCount (id, count); }));
    // Single inputs can be picked for removal only while the module has more than its basic set.
    if (hasVariableInputCount (module.kind) && module.extraInputs > 0)
    {
        menu.addSeparator();
        menu.addSubMenu ("Remove Specific Input", buildRemoveInputMenu (module));
    }
    return menu;
}

void PatchCanvas::addGroupingItems (juce::PopupMenu& menu, const std::vector<int32_t>& ids)
{
    if (ids.empty())
        return;
    addSaveGroupItem (menu, ids, false);
    const auto guard = wrapGuardedAction (ids, state);
    // Decides which of the two items make sense. Modules in groups 4, 4 and none get both Group
    // and Ungroup; 4, 4 and 4 get just Ungroup; modules without a group get just Group.
    auto allInOneGroup = true, anyGrouped = false;
    int32_t lastGroup = 0;
    for (const auto id : ids)
    {
        const auto group = firstGroupHolding (state.patch, id);
        if (group == 0)
        {
            allInOneGroup = false;
            continue;
        }
        anyGrouped = true;
        // Comparing with the previous group is enough, because the flag is never set back to true
        // after a mismatch.
        if (lastGroup != 0 && lastGroup != group)
            allInOneGroup = false;
        lastGroup = group;
    }
    if (! allInOneGroup)
        ui::addIconMenuItem (
            menu, "Group", ui::group,
            guardedMenuAction (guard,
                               [ids] (PatchCanvas& canvas)
                               {
                                   const auto groupId = canvas.getDocument().groupModules (ids);
                                   // The new group exists only in the document until the state is
                                   // copied, so without this step the lookup below would search
                                   // the old patch and select nothing.
                                   canvas.takeStateCopy();
                                   // Selects the members of the new group and makes the first one
                                   // primary; an empty group gives 0, meaning no primary module.
                                   if (const auto* g = findGroupById (canvas.state.patch, groupId))
                                       canvas.setSelection ({ g->members.begin(), g->members.end() },
                                                            g->members.empty() ? 0 : g->members.front());
                                   canvas.repaint();
                               }));
    if (anyGrouped)
        ui::addIconMenuItem (
            menu, "Ungroup", ui::ungroup,
            guardedMenuAction (guard, [ids] (PatchCanvas& c) { c.getDocument().ungroupModules (ids); }));
}

void PatchCanvas::addRearrangeSelectionItem (juce::PopupMenu& menu, const std::vector<int32_t>& ids)
{
    if (ids.size() < 2)
        return;
    ui::addIconMenuItem (menu, "Rearrange Selection", ui::rearrange,
                         guardedMenuAction (wrapGuardedAction (ids, state), [ids] (PatchCanvas& c)
                                            { c.getDocument().rearrangeModules (ids); }));
}
} // namespace nodewharf
