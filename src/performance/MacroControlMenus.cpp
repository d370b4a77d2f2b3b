/*
 * Builds and shows the control's two pop-up menus: the context menu with the MIDI Learn items and
 * the choice list of a bound parameter. Menus open asynchronously, so the document or the control
 * can change before an item is picked. Each item therefore holds a captured view by value and
 * checks it first, doing nothing when it no longer matches. Both menus reach the screen through
 * `presentMenu`, and an empty one is not shown.
 */
#include "performance/MacroControl.h"

#include "document/RecordHelpers.h"
#include "kit/MidiLearnMenu.h"
#include "kit/painting/MenuIcons.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int contextMenuItemHeight = 24;
constexpr int choiceMenuItemHeight = 26;
/** `GraphMidiControl` names a macro as module id 0 with the slot as its parameter. */
constexpr int32_t macroLearnModule = 0;
} // namespace

// Take it only after `hasCurrentTargets` has succeeded, as both callers here do; otherwise the
// captured generation may already be out of date and the action would refuse to run.
MacroControl::CapturedView MacroControl::captureView()
{
    return { juce::Component::SafePointer<MacroControl> (this), cachedGeneration, interactionCounter };
}

bool MacroControl::isSameLiveControl (const CapturedView& view)
{
    // The safe pointer turns null when the control is deleted, so it is tested before anything is
    // read through it. The two number comparisons come before `hasCurrentTargets`, which may copy
    // the document. A menu built at interaction counter 5 does nothing once the counter is 6.
    auto* control = view.control.getComponent();
    return control != nullptr && control->cachedGeneration == view.generation
           && control->interactionCounter == view.interactionCounter && control->hasCurrentTargets();
}

void MacroControl::showContextMenu (const juce::MouseEvent& e)
{
    if (locked || ! isShowing())
        return;
    juce::PopupMenu menu;
    menu.setLookAndFeel (&getLookAndFeel());
    addMidiLearnMenu (menu);
    // Nothing was added because the knob is hidden or the view is stale.
    if (menu.getNumItems() == 0)
        return;
    const auto at = e.getScreenPosition();
    // The target area has no size, so the menu opens at the pointer. With a parent set, it becomes
    // a child of that component instead of a desktop window.
    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (menuParent)
                             .withTargetScreenArea ({ at.x, at.y, 0, 0 })
                             .withStandardItemHeight (contextMenuItemHeight)
                             .withMaximumNumColumns (1);
    presentMenu (std::move (menu), options);
}

void MacroControl::presentMenu (juce::PopupMenu menu, const juce::PopupMenu::Options& options)
{
    if (menuPresenter)
        menuPresenter (std::move (menu), options);
    else
        menu.showMenuAsync (options);
}

void MacroControl::addMidiLearnMenu (juce::PopupMenu& menu)
{
    if (! knob.isVisible() || ! hasCurrentTargets())
        return;
    const auto view = captureView();
    // Captured so that the item does what it offered when the menu was built, even if learning has
    // started or ended since.
    const bool wasLearning = processor.getMidiControl().isLearning (macroLearnModule, macroIndex);
    const int controller = processor.getDocument().copyState().patch.macroMidiCC[(size_t) macroIndex];

    juce::PopupMenu items;
    ui::addMidiLearnMenuItems (
        items, wasLearning, controller,
        [view, wasLearning]
        {
            if (! isSameLiveControl (view))
                return;
            auto& control = *view.control;
            auto& midi = control.processor.getMidiControl();
            // A menu built while idle starts learning. One built while learning cancels only if
            // this macro is still the one being learned, so a learn begun elsewhere in the
            // meantime is left alone.
            if (! wasLearning)
                midi.startLearn (macroLearnModule, control.macroIndex);
            else if (midi.isLearning (macroLearnModule, control.macroIndex))
                midi.cancelLearn();
        },
        [view] (int newController)
        {
            if (! isSameLiveControl (view))
                return;
            auto& control = *view.control;
            // Learning ends before the number is stored, so no learn is left waiting after a
            // number was picked by hand.
            control.processor.getMidiControl().cancelLearn();
            control.processor.getDocument().setMacroMidiCC (control.macroIndex, newController);
        });
    menu.addSubMenu ("MIDI Learn", items, true, ui::makeIconPath (ui::Icon::midiLearn), false);
}

juce::PopupMenu MacroControl::buildChoiceMenu()
{
    juce::PopupMenu menu;
    if (locked || ! hasCurrentTargets())
        return menu;
    // `module` below points into this copy, so the copy has to outlive the loop. The item actions
    // capture only the choice index and the view, never these pointers.
    const auto state = processor.getDocument().copyState();
    const auto macro = collectTargets (state.patch);
    // A choice list makes sense only when one parameter follows the macro over its full range;
    // several targets or a partial range give an empty menu.
    if (macro.targets.size() != 1 || ! macro.targets.front().isFullRange())
        return menu;
    const auto& target = macro.targets.front();
    const auto* module = findModuleById (state.patch, target.moduleId);
    const auto* spec = module != nullptr ? target.getParameterSpec (*module) : nullptr;
    if (spec == nullptr || spec->choices.isEmpty())
        return menu;

    menu.setLookAndFeel (&getLookAndFeel());
    // In the default rounding mode a stored 2.5 ticks choice 2 and 3.5 ticks choice 4.
    const auto view = captureView();
    // Ties go to the even choice, as the stored value rounds everywhere else.
    const auto current = std::nearbyint (module->values[(size_t) target.parameterIndex]);
    for (int choice = 0; choice < spec->choices.size(); ++choice)
    {
        juce::PopupMenu::Item item (spec->valueToText ((float) choice));
        item.setEnabled (true).setTicked ((float) choice == current);
        item.setAction (
            [view, choice]
            {
                // Compares with the document's live generation, not the control's cached one, so
                // an edit the control has not yet taken in also voids the choice.
                auto* control = view.control.getComponent();
                if (control == nullptr
                    || (juce::uint64) control->processor.getDocument().getGeneration() != view.generation
                    || control->interactionCounter != view.interactionCounter || control->locked
                    || ! control->hasCurrentTargets() || control->valueBox.spec == nullptr)
                    return;
                // The choice index is the parameter's own value and the macro wants 0..1: with a
                // linear range of 0..4, choice 2 becomes 0.5. The description is read from the box
                // now, which is why it is tested for null above.
                control->setMacroValue (control->valueBox.spec->convertTo0to1 ((float) choice));
            });
        menu.addItem (std::move (item));
    }
    return menu;
}

void MacroControl::showChoiceMenu()
{
    auto menu = buildChoiceMenu();
    if (menu.getNumItems() == 0)
        return;
    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (menuParent)
                             .withTargetScreenArea (valueBox.getScreenBounds())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (choiceMenuItemHeight);
    presentMenu (std::move (menu), options);
}
} // namespace nodewharf
