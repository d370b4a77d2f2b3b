#pragma once

#include "canvas/PatchCanvas.h"
#include "performance/TextEntryDialog.h"

#include <memory>

namespace nodewharf
{
/** The text field over a control's value box: rounded, its outline brighter while it has the focus. */
class PatchCanvas::ParameterValueEditor : public juce::TextEditor
{
public:
    ParameterValueEditor();

    /** Follows the zoom and the module's drawing scale. */
    float cornerRadius = 4.0f;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
};

/** The control a value edit writes to, as it was when the editor opened. */
struct ValueEditTarget
{
    int32_t moduleId = 0;
    int control = -1;
    int parameter = -1;
    Kind kind = 0;
    uint64_t instanceToken = 0;
};

/** The canvas's text editors: the group title and value editors over the canvas, and the one modal text
    prompt it owns (the module label). */
struct PatchCanvas::TextEditors
{
    juce::TextEditor groupTitleEditor { "groupTitleEditor" };
    /** The group being titled; 0 while the title editor is closed. */
    int32_t titleEditorGroup = 0;

    ParameterValueEditor parameterValueEditor;
    ValueEditTarget valueEdit;
    /** The text the value editor opened with. */
    juce::String valueEditOriginal;
    bool valueEditOpen = false;

    /** The open module label prompt; while it holds one no second one opens. */
    std::unique_ptr<ui::TextEntryDialog> textEntryDialog;
};
} // namespace nodewharf
