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
constexpr juce::uint8 highlightAlpha = 0x59;
constexpr float cornerPerZoom = 4.0f, indentPerZoom = 8.0f;
constexpr int minimumIndent = 2;

bool sameRegion (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
{
    return a.getNumRectangles() == b.getNumRectangles() && std::equal (a.begin(), a.end(), b.begin());
}

juce::Colour textModuleColour()
{
    return juce::Colour (findModuleDescriptor (kind::text)->colour);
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
        const juce::ScopedValueSetter<bool> quiet (suppressWrites, true);
        getTextValue().referTo (juce::Value (notesValue.get()));
    }
    setCachedComponentImage (new RackEditorDrawing (*this, visibleRegion));
    onEscapeKey = [safe = juce::Component::SafePointer<TextModuleEditor> (this)]
    {
        if (safe != nullptr)
            safe->canvas.grabKeyboardFocus();
    };
}

PatchCanvas::TextModuleEditor::~TextModuleEditor()
{
    setCachedComponentImage (nullptr);
    setLookAndFeel (nullptr);
}

void PatchCanvas::TextModuleEditor::update (const ModuleRecord& record, float zoom,
                                            juce::Rectangle<int> screenBounds,
                                            juce::RectangleList<int> region)
{
    const juce::ScopedValueSetter<bool> quiet (suppressWrites, true);

    fontHeight = (float) record.notesFontSize * zoom;
    applyCanvasFont();

    if (const auto radius = cornerPerZoom * zoom; radius != lookAndFeel->cornerRadius)
    {
        lookAndFeel->cornerRadius = radius;
        repaint();
    }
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
    setText (record.notes, false);
}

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
}

void PatchCanvas::TextModuleEditor::lookAndFeelChanged()
{
    juce::TextEditor::lookAndFeelChanged();
    applyCanvasFont();
}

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

void PatchCanvas::TextModuleEditor::writeNotes (const juce::String& text)
{
    if (suppressWrites)
        return;
    canvas.document.setTextModuleNotes (moduleId, text, generation, instanceToken);
}
} // namespace nodewharf
