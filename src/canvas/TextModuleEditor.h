#pragma once

#include "canvas/PatchCanvas.h"
#include "document/PatchLimits.h"

namespace nodewharf
{
/** The notes field over a Text module's page. It belongs to one instance of the module in one document
    generation: what is typed is written into that module's notes as an undoable edit (a run of typing
    merges into one undo step) and dropped once the patch was replaced. It shows and takes clicks only
    where no module drawn above covers the page. Message thread. */
class PatchCanvas::TextModuleEditor : public juce::TextEditor
{
public:
    TextModuleEditor (PatchCanvas& canvas, int32_t moduleId, int64_t generation, uint64_t instanceToken);
    ~TextModuleEditor() override;

    /** Lays the editor out from its module at the zoom: font, corners, indents, `screenBounds` (canvas
        pixels), the visible part (own coordinates) and the record's notes, none of it written back. */
    void update (const ModuleRecord& record, float zoom, juce::Rectangle<int> screenBounds,
                 juce::RectangleList<int> visibleRegion);

    /** Only with the hand tool, no interaction running, no command key or middle button, and inside the
        visible region; everywhere else the canvas takes the press. */
    bool hitTest (int x, int y) override;

    /** The canvas's look-and-feel may have changed with its parents: the text takes its font again. */
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;

    int32_t getModuleId() const noexcept { return moduleId; }
    int64_t getGeneration() const noexcept { return generation; }
    uint64_t getInstanceToken() const noexcept { return instanceToken; }
    const juce::RectangleList<int>& getVisibleRegion() const noexcept { return visibleRegion; }

private:
    class NotesValue;
    class EditorLookAndFeel;

    void writeNotes (const juce::String& text);
    /** Gives all text the canvas's font at `fontHeight`, once `update` set one. */
    void applyCanvasFont();

    PatchCanvas& canvas;
    const int32_t moduleId;
    const int64_t generation;
    const uint64_t instanceToken;
    std::unique_ptr<EditorLookAndFeel> lookAndFeel;
    bool suppressWrites = false;
    int currentIndent = 0;
    float fontHeight = 0.0f;
    juce::RectangleList<int> visibleRegion;
    juce::ReferenceCountedObjectPtr<NotesValue> notesValue;
};
} // namespace nodewharf
