/*
 * Combines a text field and two step buttons into a tempo editor whose owner has the last word.
 * Typed text and steps are both sent to onTempoChange, and the tempo it returns is what gets
 * stored and shown. refreshText writes the stored tempo into the field, which also discards text
 * that could not be used. showTempo sets the tempo from outside without calling the owner.
 */
#include "editor/widgets/TopBarTempoControl.h"

#include "catalogue/ValueTexts.h"
#include "editor/widgets/TopBarTempoControlStepButton.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <optional>

namespace nodewharf::ui
{
namespace
{
constexpr int stepButtonWidth = 20, editorWidth = 42, labelGap = 4;
constexpr float editorFontHeight = 13.0f, labelFontHeight = 10.0f;
constexpr juce::uint8 labelAlpha = 0xB8;
constexpr int maximumTextLength = 16;

/** A typed tempo: a number above 0 with at most one point, else nothing. */
std::optional<double> parseTempo (const juce::String& text)
{
    // The input filter allows several points, so 1.2.3 is turned away here. Empty text or a lone
    // point reads as 0 and is refused below.
    if (text.indexOfChar ('.') != text.lastIndexOfChar ('.'))
        return std::nullopt;
    const auto value = text.getDoubleValue();
    return value > 0.0 ? std::optional<double> (value) : std::nullopt;
}
} // namespace

TopBarTempoControl::TopBarTempoControl (double initialTempo, TempoChange tempoChange)
    : onTempoChange (std::move (tempoChange))
    , decrease (std::make_unique<StepButton> (false))
    , increase (std::make_unique<StepButton> (true))
    , tempo (initialTempo)
{
    setComponentID ("standaloneTempo");
    // The control's own area lets clicks through to what lies behind it, while the buttons and the
    // field still receive theirs.
    setInterceptsMouseClicks (false, true);

    decrease->onClick = [this] { step (-1.0); };
    increase->onClick = [this] { step (1.0); };
    addAndMakeVisible (*decrease);
    addAndMakeVisible (*increase);

    editor.setTitle ("Tempo in BPM");
    editor.setTooltip ("Enter a tempo in BPM");
    editor.setJustification (juce::Justification::centredRight);
    editor.setBorder ({});
    editor.setIndents (0, 0);
    editor.setInputRestrictions (maximumTextLength, "0123456789.");
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId })
        editor.setColour (id, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, palette::text);
    editor.setColour (juce::TextEditor::highlightColourId, palette::tempoHighlight);
    editor.setColour (juce::TextEditor::highlightedTextColourId, palette::text);
    editor.setColour (juce::CaretComponent::caretColourId, palette::text);
    editor.onReturnKey = [this]
    {
        // Giving the focus away commits once more through onFocusLost; by then the text matches
        // the tempo, so nothing is sent twice.
        commitText();
        editor.giveAwayKeyboardFocus();
    };
    editor.onEscapeKey = [this]
    {
        // The old text must be back before the focus goes, or the commit on focus loss would
        // accept the abandoned entry.
        refreshText();
        editor.giveAwayKeyboardFocus();
    };
    editor.onFocusLost = [this] { commitText(); };
    addAndMakeVisible (editor);

    lookAndFeelChanged();
    refreshText();
}

TopBarTempoControl::~TopBarTempoControl() = default;

void TopBarTempoControl::showTempo (double bpm)
{
    tempo = bpm;
    refreshText();
}

void TopBarTempoControl::refreshText()
{
    editor.setText (formatCompactNumber (tempo), juce::dontSendNotification);
}

void TopBarTempoControl::commitText()
{
    const auto text = editor.getText();
    // Compares texts, not numbers, so leaving an untouched field never sends a tempo, even if the
    // shown text has fewer digits than the stored value.
    if (text == formatCompactNumber (tempo))
        return;
    if (const auto requested = parseTempo (text); requested && onTempoChange)
        tempo = onTempoChange (*requested);
    // Runs for refused input too, and replaces an accepted entry by the tempo the owner settled
    // on.
    refreshText();
}

void TopBarTempoControl::step (double delta)
{
    // Takes in a pending entry first: with 128 typed and accepted, the plus button asks for 129,
    // not for one above the earlier tempo.
    commitText();
    if (! onTempoChange)
        return;
    const auto stepped = onTempoChange (tempo + delta);
    if (stepped != tempo)
    {
        tempo = stepped;
        refreshText();
    }
}

void TopBarTempoControl::mouseDown (const juce::MouseEvent& e)
{
    // Reached as the window's mouse listener: a press elsewhere in the window ends the edit.
    if (editor.hasKeyboardFocus (true) && e.eventComponent != this && ! isParentOf (e.eventComponent))
    {
        commitText();
        editor.giveAwayKeyboardFocus();
    }
}

void TopBarTempoControl::lookAndFeelChanged()
{
    editor.applyFontToAllText (makeLookAndFeelFont (getLookAndFeel(), editorFontHeight, juce::Font::plain));
}

void TopBarTempoControl::parentHierarchyChanged()
{
    // A parent's look-and-feel reaches a new child without a change message.
    lookAndFeelChanged();
}

void TopBarTempoControl::paint (juce::Graphics& g)
{
    g.setColour (palette::text.withAlpha (labelAlpha));
    g.setFont (makeLookAndFeelFont (getLookAndFeel(), labelFontHeight, juce::Font::plain));
    g.drawText ("BPM", unitLabel, juce::Justification::centredLeft, false);
}

void TopBarTempoControl::resized()
{
    // Space is handed out in order of need: decrease button, increase button, field, gap, then
    // label. At a width of 100 the buttons take 20 each, the field 42 and the gap 4, which leaves
    // 10 for the label. At 54 the field shrinks to 10 and the label gets nothing; no width goes
    // negative.
    const auto width = juce::jmax (getWidth() - 4, 0), height = juce::jmax (getHeight() - 4, 0);
    const auto m = juce::jmin (width, stepButtonWidth);
    const auto p = juce::jmin (width - m, stepButtonWidth);
    const auto r = width - m - p;
    const auto e = juce::jmin (r, editorWidth);
    const auto gap = juce::jmin (r - e, labelGap);
    decrease->setBounds (2, 2, m, height);
    increase->setBounds (2 + m + r, 2, p, height);
    editor.setBounds (2 + m, 2, e, height);
    unitLabel = { 2 + m + e + gap, 2, r - e - gap, height };
}
} // namespace nodewharf::ui
