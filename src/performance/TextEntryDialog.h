#pragma once

#include "framework/widgets/PresetBrowserMetadataEditor.h"
#include "kit/widgets/DraggableDialog.h"
#include "kit/widgets/DraggableDialogActionButton.h"

#include <functional>

namespace nodewharf::ui
{
/** The one-line text prompt: a title, a text field and Save and Cancel, shown modally over a host component.
    It only collects the text; the caller reads `textField` in the result callback and deletes the dialog.
    Message thread. */
class TextEntryDialog : public DraggableDialog
{
public:
    /** `validator` (may be empty) decides after every change whether Save is enabled. */
    TextEntryDialog (const juce::String& id, const juce::String& title, const juce::String& fieldLabel,
                     const juce::String& initialText, int maximumLength,
                     std::function<bool (const juce::String&)> validator);
    ~TextEntryDialog() override;

    /** Shows `dialog` modally over the whole of `host`. `result` gets 1 for Save, 0 for Cancel, Escape or the
        close button, on the message thread after the dialog left its modal state. */
    static void launchOver (TextEntryDialog& dialog, juce::Component& host, std::function<void (int)> result);

    torvel::PresetBrowserMetadataEditor textField;
    ActionButton saveButton { "Save", true, 0 };
    ActionButton cancelButton { "Cancel", false, 0 };

protected:
    void layoutContent (juce::Rectangle<int> area) override;

private:
    float lastScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextEntryDialog)
};
} // namespace nodewharf::ui
