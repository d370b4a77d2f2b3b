/*
 * Builds and shows the popup menus for choice parameters, pad notes and removable inputs. The
 * build methods fill a menu from a module record, and the show methods open one asynchronously. As
 * the document can change while a menu is open, the callbacks keep the module's id and instance
 * token instead of a pointer and look the module up again before they edit. Choice and note items
 * use the value plus one as their id, because JUCE reports 0 for a dismissed menu.
 */
#include "canvas/PatchCanvas.h"

#include "canvas/ControlGeometry.h"
#include "canvas/editing/ControlGestureRules.h"
#include "catalogue/KindTraits.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/model/FaceValues.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int choiceItemHeight = 22;
constexpr int choiceMenuMinimumWidth = 100;
constexpr int springChoices = 6;
/** The Multimode Filter's modes in menu order; the first eight are slopes in dB. */
constexpr int filterModeOrder[] = { 0, 3, 2, 4, 1, 5, 6, 7, 8, 9 };
constexpr int filterSlopeModes = 8;
// Notes 0 to 127 in twelves make eleven submenus, of which the last holds only the eight notes 120
// to 127.
constexpr int notesPerSubmenu = 12, highestNote = 127;

/** The record of the module when it is still there with `token` and not bypassed, else null; `copy` holds
    it. */
const ModuleRecord* sameLiveModule (const DocumentState& copy, int32_t moduleId, uint64_t token)
{
    // The result points into `copy`, which must therefore outlive every use of it.
    const auto* module = findModuleById (copy.patch, moduleId);
    return module != nullptr && module->instanceToken == token && ! module->bypassed ? module : nullptr;
}

bool hasRemovableInputs (Kind k)
{
    return isKindOneOf (k, { kind::mixer, kind::quadMixer, kind::cvMixer, kind::sequentialSwitch,
                             kind::stereoMixer, kind::stereoQuadMixer, kind::passiveMixer });
}

/** The input ports [first, end) of extra input `input`. */
std::pair<int, int> inputPorts (Kind k, int input)
{
    // Each input owns a run of neighbouring ports: input 2 has ports 4 and 5 on a mixer, 6 to 8 on
    // a quadMixer and 8 to 11 on a stereoQuadMixer. On the sequentialSwitch three ports come
    // before the inputs, so input 4 is port 7.
    switch (k)
    {
        case kind::mixer:
            return { 2 * input, 2 * input + 2 };
        case kind::quadMixer:
        case kind::stereoMixer:
            return { 3 * input, 3 * input + 3 };
        case kind::stereoQuadMixer:
            return { 4 * input, 4 * input + 4 };
        case kind::sequentialSwitch:
            return { input + 3, input + 4 };
        default:
            return { input, input + 1 };
    }
}

// Inputs are counted from 0, so the sequentialSwitch keeps its first four inputs and the other
// kinds their first two.
int firstRemovableInput (Kind k)
{
    return k == kind::sequentialSwitch ? 4 : 2;
}
} // namespace

// Returns an empty menu when the module has no descriptor or the parameter is out of range.
juce::PopupMenu PatchCanvas::buildChoiceMenu (const ModuleRecord& module, int parameter) const
{
    juce::PopupMenu menu;
    const auto* descriptor = getModuleDescriptor (module);
    if (descriptor == nullptr || parameter < 0 || parameter >= (int) descriptor->parameters.size())
        return menu;
    const auto& spec = descriptor->parameters[(size_t) parameter];
    const auto current = (int) std::lround (module.values[(size_t) parameter]);
    // The id is the stored value plus one, whatever order the items are added in; the callback of
    // showChoiceMenu subtracts the one again.
    const auto add = [&] (int choice, const juce::String& text)
    { menu.addItem (choice + 1, text, true, choice == current); };

    // Here the value is the number of springs itself, 1 to 6, and not a position in the list of
    // choices.
    if (module.kind == kind::springReverb && parameter == springReverbModule::springs)
    {
        for (int choice = 1; choice <= springChoices; ++choice)
            add (choice, juce::String (choice));
    }
    else if (module.kind == kind::filter && parameter == multimodeFilterModule::mode)
    {
        // Counts the items really added, not the modes visited, so the separators still fall after
        // every second item when a mode is skipped.
        auto shown = 0;
        for (const auto choice : filterModeOrder)
        {
            // A mode without a text in the parameter's list is left out instead of being read past
            // the end.
            if (choice >= spec.choices.size())
                continue;
            if (shown > 0 && shown % 2 == 0)
                menu.addSeparator();
            add (choice, spec.choices[choice] + (choice < filterSlopeModes ? " dB" : ""));
            ++shown;
        }
    }
    else
    {
        for (int choice = 0; choice < spec.choices.size(); ++choice)
            add (choice, getParameterCaption (spec.choices[choice], patchLabels));
    }
    return menu;
}

// `parameter` must be a valid index into the module's values.
void PatchCanvas::showChoiceMenu (int32_t moduleId, int parameter)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->bypassed)
        return;
    const auto current = (int) std::lround (module->values[(size_t) parameter]);
    const auto box = controlValueBounds (*module, parameter);
    // The value box is in module-local units: scaled by the kind and added to the module's
    // position it gives canvas units. With the module at x 100, a box at 20 and a scale of 0.5
    // that is 110, which is then converted to the canvas component and to the desktop area JUCE
    // expects.
    const auto scale = moduleScaleForKind (module->kind);
    const auto topLeft = canvasToScreen ({ module->x + box.getX() * scale, module->y + box.getY() * scale });
    const auto bottomRight =
        canvasToScreen ({ module->x + box.getRight() * scale, module->y + box.getBottom() * scale });
    const auto area = localAreaToGlobal (juce::Rectangle<float> (topLeft, bottomRight).toNearestInt());

    auto menu = buildChoiceMenu (*module, parameter);
    menu.setLookAndFeel (&getLookAndFeel());
    // The menu returns before a choice is made and the canvas may be deleted meanwhile; the
    // SafePointer then gives null and the callback stops.
    const juce::Component::SafePointer<juce::Component> safe (this);
    const auto token = module->instanceToken;
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withTargetScreenArea (area)
                            .withMaximumNumColumns (1)
                            .withStandardItemHeight (choiceItemHeight)
                            .withMinimumWidth (std::max (area.getWidth(), choiceMenuMinimumWidth))
                            .withItemThatMustBeVisible (current + 1)
                            .withInitiallySelectedItem (current + 1),
                        [safe, moduleId, token, parameter] (int result)
                        {
                            auto* canvas = dynamic_cast<PatchCanvas*> (safe.getComponent());
                            if (canvas == nullptr || result <= 0)
                                return;
                            auto& doc = canvas->getDocument();
                            // The temporary copy lives only until the end of this condition, so
                            // the pointer is compared and not kept. The token goes along with the
                            // edit as well.
                            if (sameLiveModule (doc.copyState(), moduleId, token) != nullptr)
                                doc.setParameterValue (moduleId, parameter, (float) (result - 1), token);
                        });
}

// A pad's note is stored in the value with the pad's own index. Item ids run from 1 to 128 for
// notes 0 to 127.
juce::PopupMenu PatchCanvas::buildPadNotePicker (const ModuleRecord& module, int pad) const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Pad " + juce::String (pad + 1) + " note");
    const auto current = (int) std::lround (module.values[(size_t) pad]);
    for (int first = 0; first <= highestNote; first += notesPerSubmenu)
    {
        const auto last = std::min (first + notesPerSubmenu - 1, highestNote);
        juce::PopupMenu notes;
        for (int note = first; note <= last; ++note)
            notes.addItem (note + 1, midiNoteName (note), true, note == current);
        // The submenu that holds the current note is ticked too: note 38 marks the one from 36 to
        // 47.
        menu.addSubMenu (midiNoteName (first) + " - " + midiNoteName (last), notes, true, nullptr,
                         current >= first && current <= last);
    }
    return menu;
}

// Locked pad notes are refused here and once more when a note is chosen, since the lock may be set
// while the menu is open.
void PatchCanvas::showPadNotePicker (int32_t moduleId, int pad)
{
    const auto* module = findModuleById (state.patch, moduleId);
    if (module == nullptr || module->padNotesLocked || pad < 0 || pad >= padCountForKind (module->kind))
        return;
    auto menu = buildPadNotePicker (*module, pad);
    menu.setLookAndFeel (&getLookAndFeel());
    const juce::Component::SafePointer<juce::Component> safe (this);
    const auto token = module->instanceToken;
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                        [safe, moduleId, token, pad] (int result)
                        {
                            auto* canvas = dynamic_cast<PatchCanvas*> (safe.getComponent());
                            // Only ids 1 to 128 stand for notes; a dismissed menu gives 0 and ends
                            // here.
                            if (canvas == nullptr || result < 1 || result > highestNote + 1)
                                return;
                            auto& doc = canvas->getDocument();
                            const auto copy = doc.copyState();
                            const auto* live = sameLiveModule (copy, moduleId, token);
                            if (live != nullptr && ! live->padNotesLocked)
                                doc.setParameterValue (moduleId, pad, (float) (result - 1), token);
                        });
}

// Lists only the extra inputs beyond the fixed ones. Each item carries its own action, so no
// result id has to be decoded.
juce::PopupMenu PatchCanvas::buildRemoveInputMenu (const ModuleRecord& module)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Remove input");
    const auto k = module.kind;
    const auto first = firstRemovableInput (k);
    const auto guard = wrapGuardedAction ({ module.id }, state);
    for (int input = first; input < first + module.extraInputs; ++input)
    {
        const auto [lo, hi] = inputPorts (k, input);
        // Counts the cables plugged into this input's ports, with `hi` excluded. `lo` and `hi` are
        // captured by name with initializers because C++17 lambdas cannot capture structured
        // bindings directly.
        const auto cables = std::count_if (state.patch.cables.begin(), state.patch.cables.end(),
                                           [&, lo = lo, hi = hi] (const CableRecord& cable)
                                           {
                                               return cable.to.moduleId == module.id && ! cable.to.isOutput
                                                      && cable.to.port >= lo && cable.to.port < hi;
                                           });
        // Input 2 is shown as "Input C", or as "Input 3" on the passiveMixer.
        auto text =
            "Input "
            + (k == kind::passiveMixer ? juce::String (input + 1)
                                       : juce::String::charToString ((juce::juce_wchar) ('A' + input)));
        if (cables > 0)
            text << " (" << (int) cables << (cables == 1 ? " cable)" : " cables)");
        const auto id = module.id;
        const auto token = module.instanceToken;
        // With cables locked, an input that has cables is greyed out, while an unused one can
        // still be removed.
        menu.addItem (text, ! (cablesLocked && cables > 0), false,
                      [guard, id, token, input, first]
                      {
                          auto* canvas = guard();
                          if (canvas == nullptr)
                              return;
                          auto& doc = canvas->getDocument();
                          const auto copy = doc.copyState();
                          const auto* live = findModuleById (copy.patch, id);
                          // The item reflects the module as it was when the menu was built. If the
                          // module has since been replaced or has lost this input, the action does
                          // nothing.
                          if (live == nullptr || live->instanceToken != token
                              || ! hasRemovableInputs (live->kind) || input < first
                              || input >= first + live->extraInputs)
                              return;
                          // Removes the one input in the half-open range from `input` to `input +
                          // 1`. The cable lock is read at this moment, not when the menu was
                          // built.
                          doc.reduceModuleInputs (*live, input, input + 1, ! canvas->areCablesLocked());
                      });
    }
    return menu;
}
} // namespace nodewharf
