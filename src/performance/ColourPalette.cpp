/*
 * Builds one button per entry and arranges them in rows inside a popup menu item. The menu asks
 * for the ideal size, and resized() then places the swatches from the width actually given. Each
 * swatch paints its own state and carries the callback that reports its index.
 */
#include "performance/ColourPalette.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr int columns = 4, idealWidth = 208, rowPitch = 48, swatchHeight = 44;
constexpr int sideMargin = 8, topMargin = 2, bottomMargin = 4;
constexpr float inset = 4.0f, corner = 6.0f, ringCorner = 7.0f, ringThickness = 1.5f;
constexpr float pressedBrightness = 0.8f, hoveredBrightness = 1.15f, tickThickness = 2.2f;
constexpr juce::uint8 ringAlpha = 230;
} // namespace

ColourPalette::Swatch::Swatch (const juce::String& name, juce::Colour swatchColour)
    : juce::Button (name)
    , colour (swatchColour)
{
    setTooltip (name);
}

void ColourPalette::Swatch::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // The 8 is the inset on both sides: a 48 by 44 swatch is filled 40 by 36 from (4, 4), which
    // leaves room for the ring around it.
    const auto w = (float) juce::jmax (0, getWidth() - 8), h = (float) juce::jmax (0, getHeight() - 8);
    const auto brightness = isButtonDown ? pressedBrightness : isMouseOver ? hoveredBrightness : 1.0f;
    g.setColour (colour.withMultipliedBrightness (brightness));
    g.fillRoundedRectangle (inset, inset, w, h, corner);

    // The ring shows hover and focus as well as selection, so only the tick below tells which
    // colour is the current one.
    if (isMouseOver || hasKeyboardFocus (true) || getToggleState())
    {
        g.setColour (juce::Colours::white.withAlpha (ringAlpha));
        // The ring's path runs 1.5 outside the fill on every side: it starts at 2.5 instead of 4
        // and is 3 larger each way.
        g.drawRoundedRectangle (2.5f, 2.5f, w + 3.0f, h + 3.0f, ringCorner, ringThickness);
    }
    if (getToggleState())
    {
        const auto cx = w / 2.0f + inset, cy = h / 2.0f + inset;
        juce::Path tick;
        tick.startNewSubPath (cx - 5.0f, cy);
        tick.lineTo (cx - 1.0f, cy + 4.0f);
        tick.lineTo (cx + 6.0f, cy - 4.0f);
        g.setColour (palette::sidePanelBackground);
        g.strokePath (tick, juce::PathStrokeType (tickThickness, juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
}

// The false passed to the base class stops the menu from treating a click on the item as a choice
// of its own, so each swatch's onClick has to report the index and close the menus.
ColourPalette::ColourPalette (const std::vector<std::pair<juce::String, juce::Colour>>& entries,
                              int selectedIndex, std::function<void (int)> onChosen)
    : juce::PopupMenu::CustomComponent (false)
{
    setName ("Colors");
    for (size_t i = 0; i < entries.size(); ++i)
    {
        auto swatch = std::make_unique<Swatch> (entries[i].first, entries[i].second);
        swatch->setToggleState ((int) i == selectedIndex, juce::dontSendNotification);
        swatch->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // Every swatch holds its own copy of the callback and of its index, so neither depends on
        // the constructor's arguments or the loop variable.
        swatch->onClick = [onChosen, index = (int) i]
        {
            if (onChosen)
                onChosen (index);
            juce::PopupMenu::dismissAllActiveMenus();
        };
        addAndMakeVisible (*swatch);
        swatches.push_back (std::move (swatch));
    }
}

void ColourPalette::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    // Adding columns - 1 rounds the row count up: 9 swatches make 12 / 4 = 3 rows and a height of
    // 148, while none leaves just the bottom margin of 4.
    height = ((int) swatches.size() + columns - 1) / columns * rowPitch + bottomMargin;
}

void ColourPalette::resized()
{
    // At the ideal width this is (208 - 16) / 4 = 48. Below 16 it can turn negative, which is why
    // the swatch width is held at 0 or more.
    const auto c = (getWidth() - 2 * sideMargin) / columns;
    for (size_t i = 0; i < swatches.size(); ++i)
    {
        const auto n = (int) i;
        // Swatch 5 falls in column 1 of row 1, which at a column width of 48 puts it at (56, 50).
        swatches[i]->setBounds (c * (n % columns) + sideMargin, n / columns * rowPitch + topMargin,
                                juce::jmax (0, c), swatchHeight);
    }
}
} // namespace nodewharf::ui
