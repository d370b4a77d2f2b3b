/*
 * Groups the selected modules, offers a group or selection for saving, and inserts a saved
 * fragment into the patch. The edits go through the document, while the code that runs later, from
 * a menu or a message box, first makes sure that the canvas and patch it was meant for still
 * stand.
 */
#include "canvas/PatchCanvas.h"

#include "kit/MessageBoxes.h"
#include "kit/painting/MenuIcons.h"

namespace nodewharf
{
void PatchCanvas::groupSelectedModules()
{
    const auto groupId = document.groupModules ({ selection.begin(), selection.end() });
    // The new group exists in the document first; without a fresh copy, state.patch could not be
    // searched for it.
    takeStateCopy();
    if (const auto* group = findGroupById (state.patch, groupId);
        group != nullptr && ! group->members.empty())
    {
        selection = std::set<int32_t> (group->members.begin(), group->members.end());
        primarySelection = group->members.front();
        selectedCable = -1;
    }
    repaint();
}

// A loose selection needs at least two modules, while a group may be saved with one.
void PatchCanvas::addSaveGroupItem (juce::PopupMenu& menu, const std::vector<int32_t>& ids, bool isGroup)
{
    if (! onSaveGroup || ids.empty() || (! isGroup && ids.size() < 2))
        return;
    ui::addIconMenuItem (
        menu, isGroup ? "Save Group..." : "Save Selection...", ui::group,
        [guard = wrapGuardedAction (ids, state), ids]
        {
            auto* canvas = guard();
            if (canvas == nullptr || ! canvas->onSaveGroup)
                return;
            // The modules are extracted when the item is chosen, not when the menu is built. One
            // group of 4 members among 4 modules passes its title on; with a fifth module outside
            // the group the name is empty.
            const auto fragment = canvas->document.extractSubgraph (ids, true);
            // A whole group alone is saved under its title.
            const auto wholeGroup = fragment.groups.size() == 1
                                    && fragment.groups.front().members.size() == fragment.modules.size();
            canvas->onSaveGroup (fragment, wholeGroup ? fragment.groups.front().title : juce::String());
        });
}

// When macro slots run short, the method asks and then calls itself with includeMacros false.
void PatchCanvas::insertGroupCheckingMacroSlots (const Patch& fragment, juce::Point<float> offset,
                                                 const juce::String& name, bool includeMacros)
{
    // Read before the insertion, so the retry is dropped if the document has changed in any way
    // that moves the generation on.
    const auto generation = document.getGeneration();
    const auto result = document.insertSubgraph (fragment, offset, includeMacros);
    if (result.tooFewMacroSlots)
    {
        ui::showOkCancelBoxAsync (getTopLevelComponent(), "Insert Without Macros?",
                                  "This patch has too few free macro slots for " + name
                                      + ". Insert the modules without their macros?",
                                  [safe = juce::Component::SafePointer<PatchCanvas> (this), fragment, offset,
                                   name, generation] (int)
                                  {
                                      if (safe != nullptr && safe->document.getGeneration() == generation)
                                          safe->insertGroupCheckingMacroSlots (fragment, offset, name, false);
                                  });
        return;
    }
    if (result.error.isNotEmpty())
    {
        announce (result.error);
        ui::showMessageBoxAsync (getTopLevelComponent(), "Insert Saved Group", result.error, {});
        return;
    }

    selectAddedModules (result.moduleIds);
    const auto message = insertedFragmentMessage (name, result.macroSlots);
    if (! result.macroSlots.empty() && onShowMacroPanel)
        onShowMacroPanel();
    if (onRevealInBrowser)
        onRevealInBrowser (message + ".");
}
} // namespace nodewharf
