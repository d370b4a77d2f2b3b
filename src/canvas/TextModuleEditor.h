#pragma once

#include "canvas/PatchCanvas.h"
#include "document/PatchLimits.h"

namespace nodewharf
{
/** The notes field over a Text module's page. It belongs to one instance of the module in one document
    generation: what is typed is written into that module's notes as an undoable edit (a run of typing
    merges into one undo step) and dropped once the patch was replaced. It shows and takes clicks only
    where no module drawn above covers the page.

    The editor holds the notes as its text only while they are used: from when it takes the keyboard focus,
    a typed insertion or a wheel scroll of notes longer than the page, until the focus is on another
    component and the pointer is elsewhere. The rest of the time the page shows the lines that fit, drawn
    where the editor draws them: JUCE's editor lays out a word longer than a line anew for each line it
    breaks, so a patch of long words would keep the message thread busy for seconds. Message thread. */
class PatchCanvas::TextModuleEditor : public juce::TextEditor
{
public:
    TextModuleEditor (PatchCanvas& canvas, int32_t moduleId, int64_t generation, uint64_t instanceToken);
    ~TextModuleEditor() override;

    /** Lays the editor out from its module at the zoom: font, corners, indents, `screenBounds` (canvas
        pixels), the visible part (own coordinates) and the record's notes (its text when it holds them), none
        of it written back. */
    void update (const ModuleRecord& record, float zoom, juce::Rectangle<int> screenBounds,
                 juce::RectangleList<int> visibleRegion);

    /** Only with the hand tool, no interaction running, no command key or middle button, and inside the
        visible region; everywhere else the canvas takes the press. */
    bool hitTest (int x, int y) override;

    /** The canvas's look-and-feel may have changed with its parents: the text takes its font again. */
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;

    /** Take the notes as the text before the editor's own handling: the focus, an insertion, a plain wheel
        over notes longer than the page. */
    void focusGained (FocusChangeType) override;
    void insertTextAtCaret (const juce::String&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    /** Give the text up when the editor is left (see the class). */
    void focusLost (FocusChangeType) override;
    void mouseExit (const juce::MouseEvent&) override;
    /** Draws the notes the editor does not hold, then the outline. */
    void paintOverChildren (juce::Graphics&) override;
    /** Places the drawn scroll bar for the new size. */
    void resized() override;

    /** The notes the page shows: the record's, as the last `update` gave them. */
    const juce::String& getNotes() const noexcept { return notes; }
    /** Whether the editor holds the notes as its text (else it holds none and draws them). */
    bool holdsNotes() const noexcept { return holding; }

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
    /** Takes the notes as the text, where they can be edited. */
    void holdNotes();
    /** Gives the text up once neither the focus nor the pointer is on the editor, while another component
        has the focus: a window that lost the focus gets it back with the caret where it was. */
    void releaseNotesWhenIdle();
    struct DrawnLines;
    /** The notes as the editor would lay them out, for drawing while it does not hold them: laid out again
        only when the notes, the font, the size or the indents changed. */
    const DrawnLines& layOutDrawnLines();
    /** Shows the drawn scroll bar where the editor's own would be while the drawn notes are longer than the
        page; lays out only a page that lies on the canvas. */
    void placeDrawnScrollBar();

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
    juce::String notes;
    bool holding = false;

    /** The drawn notes, what they were laid out for and where they go. */
    struct DrawnLines
    {
        juce::String notes;
        juce::Font font;
        juce::Rectangle<int> bounds;
        int leftIndent = 0, topIndent = 0;
        bool valid = false;
        /** The lines that start on the page, placed in the editor's coordinates. */
        juce::GlyphArrangement glyphs;
        /** The bottom of the last line, the top indent counted, as the editor's scroll range. */
        int textBottom = 0;
        /** Longer than the page, with room for a scroll bar. */
        bool overflows = false;
        juce::Rectangle<int> textArea, scrollBarArea;
    } drawn;
    /** Drawn as the editor's own would be while the drawn notes are longer than the page; takes no clicks. */
    juce::ScrollBar drawnScrollBar { true };
};
} // namespace nodewharf
