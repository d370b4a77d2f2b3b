/*
 * Fills a popup menu entry with a grid of knob previews, one for each style number from 0. The
 * constructor builds the buttons and resized() lays them out row by row in the same order. A click
 * passes the button's style number to the callback and then closes the menus; the buttons' toggle
 * state only marks the style that was selected on opening.
 */
#include "kit/widgets/KnobStylePalette.h"

#include "kit/painting/KnobPainters.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf::ui
{
namespace
{
// Room for two rows: 312 less both margins gives three cells of 100, and 4 + 2 * 94 leaves 4
// below.
constexpr int idealWidth = 312, idealHeight = 196;
/** The cells: three to a row, 94 high, inside a margin. */
constexpr int cellsPerRow = 3, cellHeight = 94, marginX = 6, marginTop = 4;
/** The preview's knob is drawn 60 wide, 6 below the top; its name below 70. */
constexpr float knobSize = 60.0f, knobDesignSize = 72.0f, knobTop = 6.0f, nameTop = 70.0f;
constexpr float corner = 6.0f;
} // namespace

KnobStylePalette::Preview::Preview (const juce::String& name, int styleToShow, juce::Colour accentColour,
                                    bool isBipolar)
    : juce::Button (name)
    , style (styleToShow)
    , accent (accentColour)
    , bipolar (isBipolar)
{
}

void KnobStylePalette::Preview::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto c = findColour (juce::PopupMenu::textColourId);
    const bool on = getToggleState();
    // Pressed gives the stronger shade; a selected preview keeps the lighter one without the
    // pointer.
    if (down || highlighted || on)
    {
        g.setColour (c.withAlpha (down ? 0.1f : 0.05f));
        g.fillRoundedRectangle (3.0f, 3.0f, std::max (0.0f, w - 6.0f), std::max (0.0f, h - 6.0f), corner);
    }
    if (highlighted || on || hasKeyboardFocus (true))
    {
        g.setColour (c.withAlpha (on ? 0.9f : 0.4f));
        g.drawRoundedRectangle (3.5f, 3.5f, std::max (0.0f, w - 7.0f), std::max (0.0f, h - 7.0f), corner,
                                1.0f);
    }
    {
        // The scope ends the transform before the name is drawn, which is placed in unscaled
        // coordinates.
        juce::Graphics::ScopedSaveState saved (g);
        // Scaled first, then moved, so the offset itself is not scaled: in a cell 100 wide the
        // knob starts at 20.
        g.addTransform (juce::AffineTransform::scale (knobSize / knobDesignSize)
                            .translated ((w - knobSize) / 2.0f, knobTop));
        drawKnob (g, style, 0.5f, accent, highlighted || down, bipolar);
    }
    g.setColour (c);
    g.setFont (makeLookAndFeelFont (getLookAndFeel(), 11.0f, juce::Font::plain));
    g.drawFittedText (
        getName(),
        juce::Rectangle<float> (4.0f, nameTop, std::max (0.0f, w - 8.0f), std::max (0.0f, h - nameTop))
            .toNearestInt(),
        juce::Justification::centred, 1);
}

KnobStylePalette::KnobStylePalette (int selectedStyle, juce::Colour accent, bool bipolar,
                                    std::function<void (int)> chosen)
    : onStyleChosen (std::move (chosen))
{
    setName ("Knob styles");
    for (int style = 0; style < knobStyles::count; ++style)
    {
        auto preview = std::make_unique<Preview> (knobStyleName (style), style, accent, bipolar);
        preview->setTooltip (knobStyleName (style));
        // A `selectedStyle` outside the range marks no preview.
        preview->setToggleState (style == selectedStyle, juce::dontSendNotification);
        preview->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        preview->onClick = [this, style]
        {
            // The callback may be empty; the menus close either way, and only after it has
            // returned.
            if (onStyleChosen)
                onStyleChosen (style);
            juce::PopupMenu::dismissAllActiveMenus();
        };
        addAndMakeVisible (*preview);
        // Moved last, because `preview` is null from here on; the vector owns the button and its
        // index equals the style number.
        previews.push_back (std::move (preview));
    }
}

void KnobStylePalette::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    height = idealHeight;
}

void KnobStylePalette::resized()
{
    // Whole pixels only: a width of 320 gives cells of 102 and leaves 2 unused at the right.
    const int cell = std::max (0, (getWidth() - 2 * marginX) / cellsPerRow);
    // Index 4 lands in column 1 of row 1: with cells of 100, at x 106 and y 98.
    for (int i = 0; i < (int) previews.size(); ++i)
        previews[(size_t) i]->setBounds (marginX + cell * (i % cellsPerRow),
                                         marginTop + cellHeight * (i / cellsPerRow), cell, cellHeight);
}
} // namespace nodewharf::ui
