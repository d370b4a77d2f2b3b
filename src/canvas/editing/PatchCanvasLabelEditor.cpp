/*
 * Opens a dialog for a module's label and tidies up when the canvas is hidden. The result arrives
 * later, so the id, generation and instance token taken at opening go with the text for the
 * document to check.
 */
#include "canvas/editing/InlineEditors.h"

#include "document/RecordHelpers.h"

namespace nodewharf
{
namespace
{
constexpr int labelLength = 128, saveResult = 1;
} // namespace

void PatchCanvas::showModuleLabelEditor (int32_t moduleId)
{
    // The generation first: a change in between then makes the label's Save refused, never misapplied.
    const auto generation = document.getGeneration();
    const auto copy = document.copyState();
    const auto* module = findModuleById (copy.patch, moduleId);
    auto& e = *textEditors;
    // One dialog at a time: a second request is ignored while the first is open.
    if (module == nullptr || e.textEntryDialog != nullptr)
        return;

    e.textEntryDialog = std::make_unique<ui::TextEntryDialog> ("moduleLabel", "Module Label",
                                                               "Leave blank to remove the label",
                                                               module->customLabel, labelLength, nullptr);
    auto* dialog = e.textEntryDialog.get();
    const auto token = module->instanceToken;
    ui::TextEntryDialog::launchOver (
        *dialog, *getTopLevelComponent(),
        [canvas = juce::Component::SafePointer<PatchCanvas> (this),
         alive = juce::Component::SafePointer<ui::TextEntryDialog> (dialog), moduleId, generation,
         token] (int result)
        {
            // The canvas or the dialog may have gone before the answer comes, or another dialog
            // may have taken its place.
            if (canvas == nullptr || alive == nullptr
                || canvas->textEditors->textEntryDialog.get() != alive.getComponent())
                return;
            // Read before the reset below, which destroys the dialog and its field.
            const auto text = alive->textField.getText();
            canvas->textEditors->textEntryDialog.reset();
            if (result == saveResult)
                canvas->document.setModuleLabel (moduleId, text, generation, token);
            if (canvas->isShowing())
                canvas->grabKeyboardFocus();
        });
}

void PatchCanvas::visibilityChanged()
{
    // `isShowing` is also false when a parent is hidden, so the dialog closes then too, whereas
    // the preview ends only if the canvas itself is invisible.
    if (! isShowing())
    {
        textEditors->textEntryDialog.reset();
        faceGrains.clear();
    }
    if (! isVisible())
        setSuggestionPreview (false);
    publishVisibleModules();
}
} // namespace nodewharf
