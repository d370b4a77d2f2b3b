/*
 * Edits a text module's notes on the canvas, and draws them itself while the editor is not in use.
 * The editor holds the text from a focus, an insertion or a wheel turn over a long page until it
 * is idle again; otherwise its text is empty and paintOverChildren draws cached glyphs laid out to
 * match. update brings in notes, zoom, bounds and visible region, and the user's changes go back
 * through NotesValue and writeNotes to the document. The flags holding and suppressWrites keep the
 * swapping of texts from being written as an edit.
 */
#include "canvas/TextModuleEditor.h"

#include "canvas/RackEditorDrawing.h"
#include "catalogue/ModuleCatalogue.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
namespace
{
const juce::Colour pageColour = ui::palette::textPage, textColour = ui::palette::brightText,
                   outlineColour = ui::palette::textPageOutline, placeholderColour = ui::palette::dimText;
// 89 of 255, so the selection is about 35 % opaque.
constexpr juce::uint8 highlightAlpha = 0x59;
constexpr float cornerPerZoom = 4.0f, indentPerZoom = 8.0f;
constexpr int minimumIndent = 2;
/** What JUCE's editor leaves free right of its wrapped lines. */
constexpr int rightEdgeSpace = 2;

// Compares the rectangles in order, so the same area split differently counts as changed; that
// costs only a repaint.
bool sameRegion (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
{
    return a.getNumRectangles() == b.getNumRectangles() && std::equal (a.begin(), a.end(), b.begin());
}

// The descriptor is used without a null check, so the catalogue has to hold an entry for
// kind::text.
juce::Colour textModuleColour()
{
    return juce::Colour (findModuleDescriptor (kind::text)->colour);
}

bool endsWithLineBreak (const juce::String& text)
{
    return text.endsWithChar ('\n') || text.endsWithChar ('\r');
}
} // namespace

/** The notes as the editor's text value: a change the user makes reaches the notes writer once. */
class PatchCanvas::TextModuleEditor::NotesValue : public juce::Value::ValueSource
{
public:
    explicit NotesValue (std::function<void (juce::String)> writer)
        : onChange (std::move (writer))
    {
    }

    juce::var getValue() const override { return value; }
    void setValue (const juce::var& newValue) override
    {
        if (newValue == value)
            return;
        // Stored before the callback, even if writeNotes then drops the text, so the comparison
        // above is with the last text set, not the last one written.
        value = newValue;
        onChange (newValue.toString());
    }

private:
    juce::var value;
    std::function<void (juce::String)> onChange;
};

/** Rounded page and outline whose corners follow the zoom. */
class PatchCanvas::TextModuleEditor::EditorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    float cornerRadius = cornerPerZoom;

    void fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                   juce::TextEditor& editor) override
    {
        g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerRadius);
    }

    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override
    {
        g.setColour (editor.findColour (editor.hasKeyboardFocus (true)
                                            ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId));
        // The half-pixel inset keeps the 1-wide line on whole pixels inside the component.
        g.drawRoundedRectangle (0.5f, 0.5f, (float) std::max (width - 1, 0), (float) std::max (height - 1, 0),
                                cornerRadius, 1.0f);
    }
};

PatchCanvas::TextModuleEditor::TextModuleEditor (PatchCanvas& owner, int32_t id, int64_t documentGeneration,
                                                 uint64_t token)
    : juce::TextEditor ("Patch notes")
    , canvas (owner)
    , moduleId (id)
    , generation (documentGeneration)
    , instanceToken (token)
    , lookAndFeel (std::make_unique<EditorLookAndFeel>())
    , notesValue (new NotesValue ([this] (juce::String text) { writeNotes (text); }))
{
    setComponentID ("textModuleEditor");
    setLookAndFeel (lookAndFeel.get());
    setMultiLine (true, true);
    setReturnKeyStartsNewLine (true);
    setInputRestrictions (maxNotesLength);
    setColour (backgroundColourId, pageColour);
    setColour (textColourId, textColour);
    setColour (outlineColourId, outlineColour);
    setColour (focusedOutlineColourId, textModuleColour());
    setColour (highlightColourId, textModuleColour().withAlpha (highlightAlpha));
    setColour (highlightedTextColourId, textColour);
    setTextToShowWhenEmpty ("Write patch notes...", placeholderColour);
    {
        // Joining the value can set the editor's text from it, which is not an edit by the user.
        const juce::ScopedValueSetter<bool> quiet (suppressWrites, true);
        getTextValue().referTo (juce::Value (notesValue.get()));
    }
    // This bar only shows that the notes overflow while the editor is empty. Presses on it go to
    // the editor, whose own bar takes over once it holds the notes.
    drawnScrollBar.setInterceptsMouseClicks (false, false);
    addChildComponent (drawnScrollBar);
    // The component owns this object, which keeps a reference to visibleRegion; update therefore
    // changes that member in place.
    setCachedComponentImage (new RackEditorDrawing (*this, visibleRegion));
    // Moving the focus to the canvas ends the editing through focusLost. The safe pointer covers a
    // call after the editor is gone.
    onEscapeKey = [safe = juce::Component::SafePointer<TextModuleEditor> (this)]
    {
        if (safe != nullptr)
            safe->canvas.grabKeyboardFocus();
    };
}

PatchCanvas::TextModuleEditor::~TextModuleEditor()
{
    // Both go before the members do: the drawing refers to visibleRegion, and the look-and-feel
    // must not be destroyed while it is set.
    setCachedComponentImage (nullptr);
    setLookAndFeel (nullptr);
}

void PatchCanvas::TextModuleEditor::update (const ModuleRecord& record, float zoom,
                                            juce::Rectangle<int> screenBounds,
                                            juce::RectangleList<int> region)
{
    // The setText below loads the record's notes; without this guard they would go back to the
    // document as an edit.
    const juce::ScopedValueSetter<bool> quiet (suppressWrites, true);

    if (record.notes != notes)
    {
        notes = record.notes;
        repaint();
    }
    fontHeight = (float) record.notesFontSize * zoom;
    applyCanvasFont();

    if (const auto radius = cornerPerZoom * zoom; radius != lookAndFeel->cornerRadius)
    {
        lookAndFeel->cornerRadius = radius;
        repaint();
    }
    // At zoom 1.5 the indent is 12. At zoom 0.1 it would round to 1 and is held at 2.
    if (const auto indent = std::max (minimumIndent, juce::roundToInt (indentPerZoom * zoom));
        indent != currentIndent)
    {
        currentIndent = indent;
        setIndents (indent, indent);
    }
    setBounds (screenBounds);
    if (! sameRegion (region, visibleRegion))
    {
        visibleRegion = std::move (region);
        repaint();
    }
    // The record wins over what the editor holds, so a change made elsewhere shows during editing.
    // JUCE leaves an equal text alone, and the caret with it.
    if (holding)
        setText (notes, false);
    // Comes last because the layout depends on the notes, font, indents and bounds set above.
    placeDrawnScrollBar();
}

// Does nothing until update has given a font height, and resets the text's font only when it
// differs, since the hierarchy and look-and-feel callbacks call this too.
void PatchCanvas::TextModuleEditor::applyCanvasFont()
{
    // The canvas's look-and-feel is the first one up its parent chain, else the default: an editor made
    // before the canvas joined its window would otherwise keep the default's typeface.
    if (fontHeight <= 0.0f)
        return;
    const auto font = ui::makeLookAndFeelFont (canvas.getLookAndFeel(), fontHeight, juce::Font::plain);
    if (font != getFont())
        applyFontToAllText (font);
}

void PatchCanvas::TextModuleEditor::parentHierarchyChanged()
{
    juce::TextEditor::parentHierarchyChanged();
    applyCanvasFont();
    placeDrawnScrollBar();
}

void PatchCanvas::TextModuleEditor::lookAndFeelChanged()
{
    juce::TextEditor::lookAndFeelChanged();
    applyCanvasFont();
    placeDrawnScrollBar();
}

// The page takes the pointer only with the hand tool, with no canvas gesture under way, without
// the command key or middle button, and where no other module covers it. Elsewhere the press falls
// through to what lies behind.
bool PatchCanvas::TextModuleEditor::hitTest (int x, int y)
{
    const auto mods = juce::ModifierKeys::currentModifiers;
    const auto& i = canvas.interaction;
    const auto interacting = i.dragSource || i.lassoActive || i.movingModules || i.panningView
                             || i.resizeModuleId != 0 || i.movingGroupId != 0 || i.resizingGroupId != 0;
    if (! canvas.isHandTool() || interacting || mods.isCommandDown() || mods.isMiddleButtonDown())
        return false;
    return visibleRegion.containsPoint (x, y);
}

void PatchCanvas::TextModuleEditor::focusGained (FocusChangeType cause)
{
    // Before the editor's own handling: the press that brought the focus places the caret in the notes.
    holdNotes();
    juce::TextEditor::focusGained (cause);
}

// The notes are released only when both focus and pointer have left, so this and mouseExit each
// try and the later one succeeds.
void PatchCanvas::TextModuleEditor::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    releaseNotesWhenIdle();
}

void PatchCanvas::TextModuleEditor::mouseExit (const juce::MouseEvent& e)
{
    juce::TextEditor::mouseExit (e);
    releaseNotesWhenIdle();
}

void PatchCanvas::TextModuleEditor::mouseWheelMove (const juce::MouseEvent& e,
                                                    const juce::MouseWheelDetails& wheel)
{
    // The editor's scroll bar takes a plain wheel; with a modifier the wheel is the canvas's.
    const auto modified = e.mods.isAltDown() || e.mods.isCtrlDown() || e.mods.isCommandDown();
    // An empty editor has nothing to scroll, so a page that overflows takes its notes in before
    // the wheel is handled. A page that fits stays as it is.
    if (! holding && ! modified && notes.isNotEmpty() && layOutDrawnLines().overflows)
        holdNotes();
    juce::TextEditor::mouseWheelMove (e, wheel);
}

void PatchCanvas::TextModuleEditor::insertTextAtCaret (const juce::String& text)
{
    // In an empty editor the new text would stand without the notes around it, and writeNotes
    // would drop it.
    holdNotes();
    juce::TextEditor::insertTextAtCaret (text);
}

void PatchCanvas::TextModuleEditor::resized()
{
    juce::TextEditor::resized();
    placeDrawnScrollBar();
}

// Hands the page over from the drawn glyphs to the editor by loading the notes into it. Calling it
// again while they are held changes nothing, so the caret and unsent text stay as they are.
void PatchCanvas::TextModuleEditor::holdNotes()
{
    if (holding)
        return;
    const juce::ScopedValueSetter<bool> quiet (suppressWrites, true);
    holding = true;
    drawnScrollBar.setVisible (false);
    setText (notes, false);
    repaint();
}

// The text stays while the focus or the pointer is on the page. It also stays while no component
// has the focus, as when another application is in front, so the caret and selection are still
// there on return.
void PatchCanvas::TextModuleEditor::releaseNotesWhenIdle()
{
    if (! holding || hasKeyboardFocus (true) || isMouseOver (true)
        || juce::Component::getCurrentlyFocusedComponent() == nullptr)
        return;
    const juce::ScopedValueSetter<bool> quiet (suppressWrites, true);
    // Cleared before the text is emptied, so that writeNotes would refuse the empty text even
    // without the guard above.
    holding = false;
    setText ({}, false);
    placeDrawnScrollBar();
    repaint();
}

// Lays out the notes as the editor would show them from the top, and keeps the result until the
// notes, font, size or indents change. Moving the page costs no new layout, as the bounds compared
// are local. The reference returned is to the shared member, which the next layout overwrites.
const PatchCanvas::TextModuleEditor::DrawnLines& PatchCanvas::TextModuleEditor::layOutDrawnLines()
{
    const auto font = getFont();
    const auto bounds = getLocalBounds();
    if (drawn.valid && drawn.notes == notes && drawn.font == font && drawn.bounds == bounds
        && drawn.leftIndent == getLeftIndent() && drawn.topIndent == getTopIndent())
        return drawn;

    drawn.valid = true;
    drawn.notes = notes;
    drawn.font = font;
    drawn.bounds = bounds;
    drawn.leftIndent = getLeftIndent();
    drawn.topIndent = getTopIndent();
    drawn.glyphs.clear();

    // Where the editor's viewport lies, and the lines it would break the notes into: by word, and a word
    // longer than a line by character. JUCE's own wrapping does both in one pass over the glyphs.
    const auto view = getBorder().subtractedFrom (bounds);
    const auto lineHeight = font.getHeight();
    const auto layOut = [&] (const juce::String& text, int viewWidth)
    {
        drawn.glyphs.clear();
        // The first baseline is at 0, so line n, counted from 0, has its baseline at n times the
        // line height.
        drawn.glyphs.addJustifiedText (font, text, 0.0f, 0.0f,
                                       (float) juce::jmax (1, viewWidth - drawn.leftIndent - rightEdgeSpace),
                                       juce::Justification::left);
        const auto count = drawn.glyphs.getNumGlyphs();
        auto lines =
            count == 0 ? 1
                       : juce::roundToInt (drawn.glyphs.getGlyph (count - 1).getBaselineY() / lineHeight) + 1;
        if (endsWithLineBreak (text))
            ++lines;
        drawn.textBottom = juce::roundToInt ((float) lines * lineHeight) + drawn.topIndent;
        return drawn.textBottom > view.getHeight();
    };

    // Notes longer than the page make the editor show its scroll bar, which narrows the lines. Whether they
    // are is seen from the fewest characters that fill the page: more text never makes fewer lines.
    const auto thickness = getLookAndFeel().getDefaultScrollbarWidth();
    // A page no wider or no higher than the bar gets none, and its notes keep the full width.
    const auto barFits = view.getWidth() > thickness && view.getHeight() > thickness;
    drawn.overflows = false;
    // Notes of 1000 characters are tried at 256, at 512 and then whole. Whichever way the loop
    // ends, the glyphs are those of all the notes, at the width that remains for them.
    for (int prefix = 256;; prefix *= 2)
    {
        const auto whole = prefix >= notes.length();
        if (layOut (whole ? notes : notes.substring (0, prefix), view.getWidth()) && barFits)
        {
            drawn.overflows = true;
            layOut (notes, view.getWidth() - thickness);
            break;
        }
        if (whole)
            break;
    }
    drawn.textArea = view.withTrimmedRight (drawn.overflows ? thickness : 0);
    drawn.scrollBarArea =
        drawn.overflows ? view.withLeft (view.getRight() - thickness) : juce::Rectangle<int>();

    // Each line on its baseline as the editor rounds it; only the lines that start on the page are kept.
    const auto descent = font.getDescent();
    const auto lastShownLineTop = (float) (view.getHeight() - drawn.topIndent);
    for (int first = 0, count = drawn.glyphs.getNumGlyphs(); first < count;)
    {
        // Taken from the baseline instead of a running count, so a line without glyphs would still
        // keep its height.
        const auto line = juce::roundToInt (drawn.glyphs.getGlyph (first).getBaselineY() / lineHeight);
        const auto lineTop = (float) line * lineHeight;
        if (lineTop >= lastShownLineTop)
        {
            drawn.glyphs.removeRangeOfGlyphs (first, -1);
            break;
        }
        auto end = first + 1;
        while (end < count
               && juce::roundToInt (drawn.glyphs.getGlyph (end).getBaselineY() / lineHeight) == line)
            ++end;
        const auto baseline =
            (float) (view.getY() + drawn.topIndent + juce::roundToInt (lineTop + lineHeight - descent));
        // Only this line moves, so the lines after it keep the baselines from which the loop reads
        // their numbers.
        drawn.glyphs.moveRangeOfGlyphs (first, end - first, (float) (view.getX() + drawn.leftIndent),
                                        baseline - drawn.glyphs.getGlyph (first).getBaselineY());
        first = end;
    }
    return drawn;
}

void PatchCanvas::TextModuleEditor::placeDrawnScrollBar()
{
    // Laid out only for a page on the canvas: pages out of view wait until they come into it.
    const auto* parent = getParentComponent();
    const auto onCanvas = parent != nullptr && parent->getLocalBounds().intersects (getBounds());
    if (holding || notes.isEmpty() || ! onCanvas || ! isVisible())
    {
        drawnScrollBar.setVisible (false);
        return;
    }
    const auto& lines = layOutDrawnLines();
    drawnScrollBar.setVisible (lines.overflows);
    if (! lines.overflows)
        return;
    drawnScrollBar.setBounds (lines.scrollBarArea);
    // The range starts at 0 because the drawn notes are shown from their first line; the thumb's
    // share is the bar's height over the full text height.
    drawnScrollBar.setRangeLimits (0.0, (double) lines.textBottom, juce::dontSendNotification);
    drawnScrollBar.setCurrentRange (0.0, (double) lines.scrollBarArea.getHeight(),
                                    juce::dontSendNotification);
}

void PatchCanvas::TextModuleEditor::paintOverChildren (juce::Graphics& g)
{
    if (holding || notes.isEmpty())
    {
        juce::TextEditor::paintOverChildren (g);
        return;
    }
    // The editor's text is empty here, so the base method would draw the placeholder over the
    // notes. It is skipped, and the outline it would have drawn follows at the end.
    const auto& lines = layOutDrawnLines();
    {
        // The clip cuts a half-visible last line and keeps glyphs off the bar. It is lifted before
        // the outline, which runs around the whole page.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (lines.textArea);
        g.setColour (findColour (textColourId));
        lines.glyphs.draw (g);
    }
    getLookAndFeel().drawTextEditorOutline (g, getWidth(), getHeight(), *this);
}

// Sends an edit to the document with the generation and token given at construction. The member
// `notes` is not changed here; it follows when update brings the record back.
void PatchCanvas::TextModuleEditor::writeNotes (const juce::String& text)
{
    // Without the notes the editor's text is not them: nothing it holds then may replace them.
    if (suppressWrites || ! holding)
        return;
    canvas.document.setTextModuleNotes (moduleId, text, generation, instanceToken);
}
} // namespace nodewharf
