/*
 * Builds the context menus for a module group and for a single parameter, and returns them for the
 * caller to display. The entries run after these methods have returned, so their actions capture
 * ids and copied values instead of pointers into the canvas state. Each action first goes through
 * a guard made by wrapGuardedAction, which can yield no canvas, and then edits the document or
 * calls one of the canvas callbacks. Labels, ticks and lock states are read once, while the menu
 * is built.
 */
#include "canvas/CanvasColours.h"
#include "canvas/GroupColourPalette.h"
#include "canvas/PatchCanvas.h"
#include "canvas/editing/GuardedMenuAction.h"

#include "browser/model/ModuleTexts.h"
#include "document/DisplayNames.h"
#include "document/RecordHelpers.h"
#include "kit/MidiLearnMenu.h"
#include "kit/painting/MenuIcons.h"

namespace nodewharf
{
namespace
{
constexpr int groupPaletteItemId = 100;

// Padlocks drawn in black, which the menu replaces with its text colour.
constexpr const char* closedPadlockSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<path d="M5 7V5a3 3 0 0 1 6 0v2" fill="none" stroke="#000000" stroke-width="1.5"/>)"
    R"(<rect x="3" y="7" width="10" height="7" rx="1.5" fill="#000000"/></svg>)";
constexpr const char* openPadlockSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<path d="M5 7V5a3 3 0 0 1 6 0" fill="none" stroke="#000000" stroke-width="1.5"/>)"
    R"(<rect x="3" y="7" width="10" height="7" rx="1.5" fill="#000000"/></svg>)";

// Returns null if the SVG can't be parsed or drawn, which leaves the menu item without an icon.
std::unique_ptr<juce::Drawable> padlockImage (bool closed, juce::Colour colour)
{
    const auto svg = juce::parseXML (closed ? closedPadlockSvg : openPadlockSvg);
    auto drawable = svg != nullptr ? juce::Drawable::createFromSVG (*svg) : nullptr;
    if (drawable != nullptr)
        drawable->replaceColour (juce::Colours::black, colour);
    return drawable;
}

// An index outside the list, -1 included, gives an empty name, so callers can pass an unresolved
// index.
juce::String parameterName (const ModuleRecord& module, int index)
{
    const auto& parameters = getModuleDescriptor (module)->parameters;
    return index >= 0 && (size_t) index < parameters.size() ? parameters[(size_t) index].name
                                                            : juce::String();
}

/** The macro's name and what it drives: nothing yet, the one module and parameter, or how many. */
juce::String macroMenuLabel (const Patch& patch, int slot, int patchLabelStyle)
{
    const auto& macro = patch.macros[(size_t) slot];
    auto label = macroDisplayName (macro, slot);
    if (macro.targets.empty())
        return label + ": Unassigned";
    if (macro.targets.size() > 1)
        return label + ": " + juce::String ((int) macro.targets.size()) + " parameters";
    const auto& target = macro.targets.front();
    const auto* module = findModuleById (patch, target.moduleId);
    // A target whose module is not in the patch leaves just the macro's name.
    if (module == nullptr)
        return label;
    const auto title = appendDashedSuffix (
        getModuleDisplayName (*getModuleDescriptor (*module), patchLabelStyle), module->customLabel);
    // The stored index is resolved against the module's kind and current values, so the label
    // names the parameter driven now. The result reads like "name: title #12 / parameter".
    const auto driven = macroTargetsResolveIndex (macro, target, module->kind, module->values);
    return label + ": " + title + " #" + juce::String (module->id) + " / " + parameterName (*module, driven);
}

/** The macro drives the parameter, or the rate that replaces it while the module follows the tempo. */
bool macroDrivesParameter (const Macro& macro, const ModuleRecord& module, int parameterIndex)
{
    // This target exists only to ask for the partner index and is never stored.
    MacroTarget probe;
    probe.moduleId = module.id;
    probe.parameterIndex = parameterIndex;
    // A negative partner means there is none, hence the test for it in the loop. If parameters 3
    // and 7 are partners, a macro on 7 is also reported as driving 3.
    const auto partner = probe.alternateParameterIndex (module.kind);
    for (const auto& target : macro.targets)
        if (target.moduleId == module.id
            && (target.parameterIndex == parameterIndex
                || (partner >= 0 && target.parameterIndex == partner)))
            return true;
    return false;
}
} // namespace

juce::PopupMenu PatchCanvas::showGroupMenu (int32_t groupId)
{
    juce::PopupMenu menu;
    const auto* found = findGroupById (state.patch, groupId);
    if (found == nullptr)
        return menu;
    // Copied so that the rest of the method doesn't depend on the pointer into the state.
    const auto group = *found;
    const auto members = group.members;
    menu.setLookAndFeel (&getLookAndFeel());
    // One guard, made from the members and the current state, serves every action in this menu.
    const auto guard = wrapGuardedAction (members, state);
    const auto run = [guard] (std::function<void (PatchCanvas&)> action)
    { return guardedMenuAction (guard, std::move (action)); };

    ui::addIconMenuItem (menu, group.title.isNotEmpty() ? "Edit title..." : "Add title...", ui::rename,
                         run ([groupId] (PatchCanvas& c) { c.showGroupTitleEditor (groupId); }));
    addSaveGroupItem (menu, members, true);
    menu.addSeparator();
    menu.addSectionHeader ("Group color");
    // Checks the guard itself because it receives a colour, while the actions passed to run take
    // only the canvas.
    auto chooseColour = [guard, groupId] (int colour)
    {
        auto* canvas = guard();
        if (canvas == nullptr || colour < 0 || colour >= (int) canvascolours::groupColours.size())
            return;
        auto& doc = canvas->getDocument();
        // Held from the read to the edit, so the group can't change between the comparison and the
        // write.
        const juce::ScopedLock lock (doc.getLock());
        // The colour is compared with the live document, not the state from when the menu was
        // built. Picking the colour already in use makes no edit.
        const auto live = doc.copyState();
        const auto* g = findGroupById (live.patch, groupId);
        if (g == nullptr || g->colour == colour)
            return;
        doc.edit (
            [groupId, colour] (DocumentState& s)
            {
                // Looked up again because the edit works on the state it is handed, not on the
                // copy above.
                if (auto* target = findGroupById (s.patch, groupId))
                    target->colour = colour;
            },
            1, 0);
    };
    menu.addCustomItem (groupPaletteItemId, std::make_unique<GroupColourPalette> (group.colour, chooseColour),
                        nullptr, "Group colors");

    menu.addSeparator();
    ui::addIconMenuItem (
        menu, "Lock All Parameters", ui::lock,
        run ([groupId] (PatchCanvas& c) { c.getDocument().setGroupParametersLocked (groupId, true); }));
    ui::addIconMenuItem (
        menu, "Unlock All Parameters", ui::unlock,
        run ([groupId] (PatchCanvas& c) { c.getDocument().setGroupParametersLocked (groupId, false); }));

    menu.addSeparator();
    // One expanded or missing member is enough to clear this. A visualizer showing only its graph
    // counts as compact, and an empty group leaves it true.
    auto allMinimized = true;
    for (const auto id : members)
    {
        const auto* module = findModuleById (state.patch, id);
        if (module == nullptr
            || ! (module->minimized || (module->kind == kind::visualizer && module->visualizerGraphOnly)))
            allMinimized = false;
    }
    // A single entry covers both directions: with two of three members minimized it reads "Compact
    // Group" and passes minimize as true.
    ui::addIconMenuItem (menu, allMinimized ? "Expand Group" : "Compact Group",
                         allMinimized ? ui::expand : ui::minimize,
                         run ([groupId, members, minimize = ! allMinimized] (PatchCanvas& c)
                              { c.getDocument().arrangeGroup (groupId, members, minimize); }));
    // Passes no minimize value, so this asks for a new arrangement without choosing compact or
    // expanded. A lone member has nothing to be arranged with.
    if (members.size() >= 2)
        ui::addIconMenuItem (menu, "Rearrange Group", ui::rearrange,
                             run ([groupId, members] (PatchCanvas& c)
                                  { c.getDocument().arrangeGroup (groupId, members, std::nullopt); }));
    if (! members.empty())
    {
        size_t selectedMembers = 0;
        for (const auto id : members)
            selectedMembers += selection.count (id);
        // Offered when the selection touches the group but is not exactly the group. For a group
        // of three, selecting two members, or all three plus another module, shows the entry;
        // selecting just those three hides it, since "Rearrange Group" covers that case.
        if (selectedMembers > 0 && (selectedMembers != members.size() || members.size() != selection.size()))
            addRearrangeSelectionItem (menu, { selection.begin(), selection.end() });
    }
    // Acts on the members as they were when the menu was built, not on the group id.
    ui::addIconMenuItem (menu, "Ungroup", ui::ungroup,
                         run ([members] (PatchCanvas& c) { c.getDocument().ungroupModules (members); }));
    return menu;
}

// The menu comes back empty when the point is over no module or over none of its parameters.
juce::PopupMenu PatchCanvas::showParameterMenu (juce::Point<float> point)
{
    juce::PopupMenu menu;
    const auto* found = findModuleById (state.patch, moduleIdAt (point));
    if (found == nullptr)
        return menu;
    const auto parameter = parameterAt (*found, point);
    if (parameter < 0)
        return menu;
    const auto module = *found;
    const auto id = module.id;
    // Passed along with the id to the edits of this parameter, so they name the module instance
    // the menu was opened on and not just its id.
    const auto token = module.instanceToken;
    const auto guard = wrapGuardedAction ({ id }, state);
    const auto run = [guard] (std::function<void (PatchCanvas&)> action)
    { return guardedMenuAction (guard, std::move (action)); };
    menu.setLookAndFeel (&getLookAndFeel());
    menu.addSectionHeader (parameterName (module, parameter));

    // Each submenu is filled first and then moved into its item, which takes ownership of it.
    juce::PopupMenu learn;
    addMidiLearnItems (learn, id, parameter);
    juce::PopupMenu::Item learnItem ("MIDI Learn");
    learnItem.image = ui::makeIconPath (ui::midiLearn);
    learnItem.subMenu = std::make_unique<juce::PopupMenu> (std::move (learn));
    menu.addItem (std::move (learnItem));
    menu.addSeparator();

    // The action writes the opposite of this captured value, so it does what its label says even
    // if the lock has changed since.
    const auto locked = module.locked[(size_t) parameter];
    juce::PopupMenu locks;
    juce::PopupMenu::Item lockItem (locked ? "Unlock" : "Lock");
    // The icon shows the present state and the text shows the action: a locked parameter has a
    // closed padlock beside "Unlock".
    lockItem.image = padlockImage (locked, findColour (juce::Label::textColourId));
    lockItem.action = run ([id, parameter, locked, token] (PatchCanvas& c)
                           { c.getDocument().setParameterLocked (id, parameter, ! locked, token); });
    locks.addItem (std::move (lockItem));
    locks.addSeparator();
    // These two entries take no module id: they address the whole document, not just this module.
    locks.addItem ("Lock All", run ([] (PatchCanvas& c) { c.getDocument().setAllParametersLocked (true); }));
    locks.addItem ("Unlock All",
                   run ([] (PatchCanvas& c) { c.getDocument().setAllParametersLocked (false); }));
    juce::PopupMenu::Item locksItem ("Parameter Lock");
    locksItem.image = ui::makeIconPath (ui::lock);
    locksItem.subMenu = std::make_unique<juce::PopupMenu> (std::move (locks));
    menu.addItem (std::move (locksItem));
    menu.addSeparator();

    juce::PopupMenu macros;
    // Every slot is listed, unassigned ones too, and a slot is ticked if it already drives this
    // parameter or its partner.
    for (int slot = 0; slot < macroSlotCount; ++slot)
        macros.addItem (macroMenuLabel (state.patch, slot, patchLabels), true,
                        macroDrivesParameter (state.patch.macros[(size_t) slot], module, parameter),
                        run (
                            [slot, id, parameter, token] (PatchCanvas& c)
                            {
                                // The panel opens only after a successful assignment, and only if
                                // a callback for it is set.
                                if (c.getDocument().assignParameterToMacro (slot, id, parameter, token)
                                    && c.onShowMacroPanel)
                                    c.onShowMacroPanel();
                            }));
    juce::PopupMenu::Item macrosItem ("Assign to Macro");
    macrosItem.image = ui::makeIconPath (ui::assignToMacro);
    macrosItem.subMenu = std::make_unique<juce::PopupMenu> (std::move (macros));
    menu.addItem (std::move (macrosItem));
    return menu;
}

// Adds nothing when the module is unknown or the parameter has no controller slot. It makes its
// own guard and does not rely on the one in showParameterMenu.
void PatchCanvas::addMidiLearnItems (juce::PopupMenu& menu, int32_t moduleId, int parameterIndex)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || parameterIndex < 0 || (size_t) parameterIndex >= module->midiCC.size())
        return;
    // The callback is optional; without it the parameter counts as not learning.
    const auto learning = isMidiLearning && isMidiLearning (moduleId, parameterIndex);
    const auto cc = module->midiCC[(size_t) parameterIndex];
    const auto guard = wrapGuardedAction ({ moduleId }, state);
    const auto token = module->instanceToken;
    ui::addMidiLearnMenuItems (
        menu, learning, cc,
        [guard, learning, moduleId, parameterIndex]
        {
            auto* canvas = guard();
            if (canvas == nullptr)
                return;
            // Follows the state captured with the label, so an entry built as a cancel never
            // starts a new learn.
            if (learning)
            {
                if (canvas->onCancelMidiLearn)
                    canvas->onCancelMidiLearn();
            }
            else if (canvas->onBeginMidiLearn)
            {
                canvas->onBeginMidiLearn (moduleId, parameterIndex);
            }
        },
        [guard, moduleId, parameterIndex, token] (int controller)
        {
            auto* canvas = guard();
            if (canvas == nullptr)
                return;
            // Any learn in progress is cancelled before the chosen controller is written, so it is
            // no longer waiting to make an assignment of its own.
            if (canvas->onCancelMidiLearn)
                canvas->onCancelMidiLearn();
            canvas->getDocument().setParameterMidiCC (moduleId, parameterIndex, controller, token);
        });
}
} // namespace nodewharf
