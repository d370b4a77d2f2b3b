/*
 * Shared drawing and styling for the plug-in list: stateless functions that set a table's colours
 * and sizes or paint one element into the Graphics they are given. The row and cell painters work
 * in local coordinates from 0, while paintListFrame takes bounds in its caller's space. paintBadge
 * derives its fill and outline from one colour through scaledAlpha.
 */
#include "hosting/panels/PluginListStyle.h"

#include <cmath>

namespace nodewharf
{
namespace colours = ui::palette::pluginList;

void styleListTable (juce::TableListBox& table)
{
    table.setColour (juce::ListBox::backgroundColourId, colours::fieldBackground);
    table.setRowHeight (34);
    table.setOutlineThickness (0);
    auto& header = table.getHeader();
    header.setStretchToFitActive (true);
    header.setSize (header.getWidth(), 30);
    table.setHeaderHeight (30);
    header.setColour (juce::TableHeaderComponent::backgroundColourId, colours::fieldBackground);
    header.setColour (juce::TableHeaderComponent::outlineColourId, colours::border);
    header.setColour (juce::TableHeaderComponent::textColourId, colours::secondaryText);
    header.setColour (juce::TableHeaderComponent::highlightColourId, colours::controlBackground);
}

void paintListFrame (juce::Graphics& g, juce::Rectangle<int> bounds)
{
    // Drawn outside `bounds`, so the caller has to keep 4 px free on every side.
    const auto frame = bounds.expanded (4).toFloat();
    g.setColour (colours::fieldBackground);
    g.fillRoundedRectangle (frame, 11.0f);
    g.setColour (colours::border);
    g.drawRoundedRectangle (frame, 11.0f, 1.0f);
}

void paintListRowBackground (juce::Graphics& g, int width, int height, bool selected, bool failed)
{
    const auto area = juce::Rectangle<int> (width, height).reduced (2).toFloat();
    auto fill = colours::fieldBackground;
    // The selection fills are translucent, about 28 % for a failed row and 32 % otherwise.
    if (selected)
        fill = failed ? colours::failed.withAlpha ((juce::uint8) 0x47)
                      : colours::accent.withAlpha ((juce::uint8) 0x52);
    g.setColour (fill);
    g.fillRoundedRectangle (area, 8.0f);
    // The line is inset by 8 px at both ends; the width check keeps its length positive.
    if (! selected && width > 16)
    {
        g.setColour (colours::border.withAlpha ((juce::uint8) 0x8c));
        g.fillRect (8, height - 1, width - 16, 1);
    }
}

void paintCellText (juce::Graphics& g, const juce::String& text, int width, int height, juce::Colour colour,
                    bool bold)
{
    g.setColour (colour);
    g.setFont (juce::Font (13.5f, bold ? juce::Font::bold : juce::Font::plain));
    g.drawText (text, 8, 0, width - 12, height, juce::Justification::centredLeft, true);
}

juce::Colour scaledAlpha (juce::Colour colour, float factor)
{
    // Only the upper end is limited, so `factor` must not be negative. An alpha of 200 with 0.15
    // gives 30.
    const auto alpha = std::min (255, (int) std::lround (colour.getAlpha() * factor));
    return colour.withAlpha ((juce::uint8) alpha);
}

void paintBadge (juce::Graphics& g, const juce::String& text, juce::Colour colour, int width, int height)
{
    const juce::Font font (12.0f, juce::Font::bold);
    // A 30 px text gives a 50 px badge with 38 px for the text, 6 px in from each side.
    const auto badgeWidth = std::min (font.getStringWidth (text) + 20, width - 12);
    const auto y = (height - 20) / 2;
    const auto badge = juce::Rectangle<int> (8, y, badgeWidth, 20).toFloat();
    g.setColour (scaledAlpha (colour, 0.15f));
    g.fillRoundedRectangle (badge, 10.0f);
    g.setColour (scaledAlpha (colour, 0.36f));
    g.drawRoundedRectangle (badge, 9.5f, 1.0f);
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, 14, y, badgeWidth - 12, 20, juce::Justification::centred, true);
}

// Compares the column's exact text, case included. JUCE's own format names "VST" and "AudioUnit"
// would get the neutral last colour.
juce::Colour formatBadgeColour (const juce::String& format)
{
    if (format == "AU")
        return colours::auBadge;
    if (format == "VST3")
        return colours::vst3Badge;
    if (format == "VST2")
        return colours::vst2Badge;
    return colours::secondaryText;
}
} // namespace nodewharf
