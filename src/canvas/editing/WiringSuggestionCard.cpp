/*
 * Lays out and paints a card that shows either a suggestion with a primary button or a wrapped
 * hint. The mode has no flag of its own: it is read from the primary button's visibility, which
 * setHintText turns off. A new text leads to layoutInCanvas, which works out the bounds, textArea
 * and, for a hint, hintLayout from the text and the parent's size. Painting only reads these
 * results, so a text has to go through the layout before it is drawn.
 */
#include "canvas/editing/WiringSuggestionCard.h"

#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
constexpr int margin = 14, inset = 8, dismissSide = 30, cardHeight = 50, bottomGap = 64;
// textRoom is what the card needs besides its text: 16 for the insets, 30 for the cross, 4 between
// cross and button, 110 for the button, and 4 + 8 beside the text, 172 in all. Change it together
// with those numbers.
constexpr int minimumWidth = 184, minimumHeight = 80, textRoom = 172, roomForText = 230;
// hintTextMargin is 16 for the insets, 30 for the cross and 12 beside the text, so a hint wraps at
// exactly the width of textArea.
constexpr int primaryWidthLimit = 110, hintWidthLimit = 380, hintTextMargin = 58;
constexpr float corner = 8.0f, fontHeight = 14.0f;
constexpr juce::uint8 outlineAlpha = 0x8C;

juce::String countOf (int n, const char* one, const char* many)
{
    return juce::String (n) + (n == 1 ? one : many);
}
} // namespace

PatchCanvas::WiringSuggestionCard::WiringSuggestionCard()
    : primaryButton ("Preview Wiring")
    , dismissButton ("Dismiss wiring suggestion", 5.0f)
{
    setComponentID ("wiringSuggestion");
    setAlwaysOnTop (true);
    primaryButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    primaryButton.setColour (juce::TextButton::textColourOffId, ui::palette::sidePanelBackground);
    primaryButton.setColour (juce::TextButton::textColourOnId, ui::palette::sidePanelBackground);
    primaryButton.setColour (juce::TextButton::buttonColourId, ui::palette::accent);
    primaryButton.setComponentID ("previewOrApplyWiring");
    dismissButton.setTooltip (dismissButton.getButtonText());
    dismissButton.setComponentID ("dismissWiringSuggestion");
    addAndMakeVisible (primaryButton);
    addAndMakeVisible (dismissButton);
    // The card has no parent yet, so this sets the texts and its layout returns early.
    setSuggestion (false, 0, 0);
}

// A module count above 0 selects the starter patch texts. Title and detail are both set whatever
// the preview state, because the layout measures both.
void PatchCanvas::WiringSuggestionCard::setSuggestion (bool previewingNow, int cableCount, int moduleCount)
{
    const auto cables = countOf (cableCount, " cable", " cables");
    previewing = previewingNow;
    juce::String dismissText, primaryText, primaryTooltip;
    if (moduleCount <= 0)
    {
        title = "Wiring suggestion";
        detail = cables;
        dismissText = "Dismiss wiring suggestion";
        primaryText = previewing ? "Apply Wiring" : "Preview Wiring";
        primaryTooltip =
            previewing ? "Connect the previewed cables" : "Show the suggested cables on the rack";
    }
    else
    {
        title = "Starter patch";
        detail = juce::String (moduleCount) + " modules, " + cables;
        dismissText = "Dismiss starter patch suggestion";
        primaryText = previewing ? "Apply Patch" : "Preview Patch";
        primaryTooltip =
            previewing ? "Add the previewed modules and any cables" : "Show the starter patch on the rack";
    }
    primaryButton.setButtonText (primaryText);
    primaryButton.setTooltip (primaryTooltip);
    dismissButton.setName (dismissText);
    dismissButton.setButtonText (dismissText);
    dismissButton.setTooltip (dismissText);
    layoutInCanvas();
    repaint();
}

void PatchCanvas::WiringSuggestionCard::setHintText (const juce::String& text)
{
    if (text == title)
        return;
    title = text;
    setName (text);
    // This switches the mode, so it must come before layoutInCanvas, which asks isHintMode().
    primaryButton.setVisible (false);
    layoutInCanvas();
    repaint();
}

juce::Font PatchCanvas::WiringSuggestionCard::cardFont()
{
    return ui::makeLookAndFeelFont (getLookAndFeel(), fontHeight, juce::Font::bold);
}

// A card without room gets empty bounds but keeps its visibility, so a later layout with enough
// room brings it back.
void PatchCanvas::WiringSuggestionCard::layoutInCanvas()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;
    // A parent 212 wide leaves 184, the smallest width accepted.
    const int available = parent->getWidth() - 2 * margin, parentHeight = parent->getHeight();
    if (available < minimumWidth || parentHeight < minimumHeight)
    {
        setBounds ({});
        return;
    }
    const auto font = cardFont();

    // The cross sits in a square strip at the inner area's right.
    const auto placeDismiss = [this] (int innerWidth, int innerHeight)
    {
        // Centres the cross in its strip and returns the strip's width for the caller to subtract.
        // An inner width of 30 or more gives a strip of 30.
        const int strip = std::min (innerWidth, dismissSide);
        dismissButton.setBounds (inset + innerWidth - strip + (strip - dismissSide) / 2,
                                 inset + (innerHeight - dismissSide) / 2, dismissSide, dismissSide);
        return strip;
    };

    if (! isHintMode())
    {
        const auto widthOf = [&font] (const juce::String& s)
        { return (int) std::ceil (font.getStringWidthFloat (s)); };
        // Measured from the longer of the two texts, so the width doesn't jump when previewing
        // swaps the title for the detail.
        const int wanted = std::max (widthOf (detail), widthOf (title)) + textRoom;
        // Text is shown when it fits in full or when at least 230 is available, which leaves 58
        // for it. With 200 available and 300 wanted there is no text, and the button fills the
        // whole room of 200 - 16 - 30 - 4 = 150.
        const bool showText = available >= wanted || available >= roomForText;
        const int w = showText ? std::min (available, wanted) : available;
        setBounds (margin, parentHeight - bottomGap, w, cardHeight);
        const int innerWidth = w > 2 * inset ? w - 2 * inset : 0;
        const int innerHeight = cardHeight - 2 * inset;
        const int strip = placeDismiss (innerWidth, innerHeight);
        const int room = innerWidth - strip - std::min (innerWidth - strip, 4);
        const int buttonWidth = showText ? std::min (room, primaryWidthLimit) : room;
        // The button sits at the right end of the room. For a card 300 wide the room is 250, the
        // button starts at 8 + 140 = 148, and the text gets 250 - 110 - 4 - 8 = 128, which is 300
        // - textRoom.
        primaryButton.setBounds (inset + room - buttonWidth, inset, buttonWidth, innerHeight);
        textArea = showText ? juce::Rectangle<int> (
                       12, inset, std::max (std::max (room - buttonWidth - 4, 0) - 8, 0), innerHeight)
                            : juce::Rectangle<int>();
        return;
    }

    const int w = std::min (available, hintWidthLimit);
    juce::AttributedString text;
    text.append (title, font, ui::palette::brightText);
    // The huge height leaves the number of lines open; only the width limits the text.
    hintLayout.createLayout (text, (float) (w - hintTextMargin), 10000000.0f);
    // A hint 60 high makes a card of 76, and a short one keeps the height of 50. The card grows
    // upwards, as its bottom edge stays 14 above the canvas's.
    const int h = std::max ((int) std::ceil (hintLayout.getHeight()) + 2 * inset, cardHeight);
    if (parentHeight < h + margin)
    {
        setBounds ({});
        return;
    }
    setBounds (margin, parentHeight - h - margin, w, h);
    const int innerWidth = std::max (w - 2 * inset, 0), innerHeight = std::max (h - 2 * inset, 0);
    const int strip = placeDismiss (innerWidth, innerHeight);
    textArea = { 12, inset, std::max (innerWidth - strip - 12, 0), innerHeight };
}

void PatchCanvas::WiringSuggestionCard::lookAndFeelChanged()
{
    // The font comes from the look and feel, so the measured widths and the hint's line breaks are
    // out of date.
    layoutInCanvas();
}

void PatchCanvas::WiringSuggestionCard::paint (juce::Graphics& g)
{
    // The half-pixel offset puts the one-pixel outline on whole pixels; the limits keep the size
    // from going negative when the bounds are empty.
    const juce::Rectangle<float> frame (0.5f, 0.5f, std::max ((float) getWidth() - 1.0f, 0.0f),
                                        std::max ((float) getHeight() - 1.0f, 0.0f));
    g.setColour (ui::palette::controlBase);
    g.fillRoundedRectangle (frame, corner);
    g.setColour (ui::palette::accent.withAlpha (outlineAlpha));
    g.drawRoundedRectangle (frame, corner, 1.0f);

    if (! isHintMode())
    {
        g.setColour (ui::palette::brightText);
        g.setFont (cardFont());
        g.drawFittedText (previewing ? detail : title, textArea, juce::Justification::centredLeft, 2);
        return;
    }
    const auto height = hintLayout.getHeight();
    // Centres the hint vertically: a text 18 high in an area of 34 starts 8 below its top.
    hintLayout.draw (g, { (float) textArea.getX(),
                          (float) textArea.getY() + ((float) textArea.getHeight() - height) / 2.0f,
                          (float) textArea.getWidth(), height });
}
} // namespace nodewharf
