/*
 * Draws the buttons, text fields and table header columns inside a Host panel's card. HostPanel
 * sets it on itself, and children without a look-and-feel of their own inherit it. It holds no
 * state: what changes the drawing is read from the component or the arguments of each call.
 * Buttons and fields share one inset box and corner radius, so that their outlines match.
 */
#include "hosting/panels/HostPanelLookAndFeel.h"

#include "hosting/panels/PluginListStyle.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
constexpr float cornerRadius = 5.0f;
constexpr juce::uint8 quietOutlineAlpha = 64, litOutlineAlpha = 166;

// The half-pixel inset puts a 1-pixel stroke exactly on whole pixels: a 100 x 24 component gives a
// box of 99 x 23 at (0.5, 0.5). A component without size gives an empty box, not a negative one.
juce::Rectangle<float> insetBox (int width, int height)
{
    return { 0.5f, 0.5f, std::max (0.0f, (float) width - 1.0f), std::max (0.0f, (float) height - 1.0f) };
}
} // namespace

juce::Colour lightenedBy (juce::Colour colour, float factor)
{
    // Example: c = 55 with factor 0.08 gives 200 / 1.08 = 185 after truncation, so the channel
    // becomes 70. Factor 0 leaves the colour unchanged and 255 stays 255. The factor must not be
    // negative, as the result could then leave the 0 to 255 range of the cast.
    const auto channel = [factor] (juce::uint8 c)
    { return (juce::uint8) (255 - (int) ((float) (255 - c) / (1.0f + factor))); };
    return juce::Colour (channel (colour.getRed()), channel (colour.getGreen()), channel (colour.getBlue()),
                         colour.getAlpha());
}

void HostPanelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                 const juce::Colour& background, bool highlighted, bool down)
{
    const auto box = insetBox (button.getWidth(), button.getHeight());
    // Connected edges get square corners, so that neighbouring buttons such as the two halves of a
    // range selector join into one shape.
    const bool squareLeft = button.isConnectedOnLeft(), squareRight = button.isConnectedOnRight();
    juce::Path path;
    path.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), cornerRadius,
                              cornerRadius, ! squareLeft, ! squareRight, ! squareLeft, ! squareRight);

    // Pressed wins over hovered. The toggle state needs no case here, because a juce::TextButton
    // passes its "on" colour as `background`.
    auto fill = lightenedBy (background, down ? 0.08f : highlighted ? 0.04f : 0.0f);
    if (! button.isEnabled())
        fill = scaledAlpha (fill, 0.4f);
    if (! path.isEmpty())
    {
        g.setColour (fill);
        g.fillPath (path);
    }
    // Keyboard focus wins over hover, so a focused button keeps the focus colour under the
    // pointer.
    g.setColour (button.hasKeyboardFocus (false) ? ui::palette::hostPanel::focusedOutline
                                                 : ui::palette::hostPanel::buttonOutline.withAlpha (
                                                     highlighted ? litOutlineAlpha : quietOutlineAlpha));
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

juce::Font HostPanelLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Follows the button's height up to a cap: 24 pixels give 11.52, and 30 would give 14.4 but
    // stop at 14.
    return juce::Font (std::min (0.48f * (float) buttonHeight, 14.0f), juce::Font::bold);
}

void HostPanelLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                     juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (insetBox (width, height), cornerRadius);
}

void HostPanelLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                  juce::TextEditor& editor)
{
    // Focus in a child of the editor counts as well, while a disabled editor keeps the plain
    // outline.
    const bool focused = editor.isEnabled() && editor.hasKeyboardFocus (true);
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId));
    g.drawRoundedRectangle (insetBox (width, height), cornerRadius, 1.0f);
}

void HostPanelLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header,
                                                  const juce::String& name, int columnId, int width,
                                                  int height, bool mouseOver, bool mouseDown, int columnFlags)
{
    if (mouseOver || mouseDown)
    {
        auto highlight = header.findColour (juce::TableHeaderComponent::highlightColourId);
        // Hovering shows a weaker form of the pressed highlight.
        if (! mouseDown)
            highlight = scaledAlpha (highlight, 0.625f);
        g.setColour (highlight);
        // The first visible column rounds its top left corner, to follow the corner of the list.
        // The count is tested first, so index 0 is not asked of an empty header.
        const bool first = header.getNumColumns (true) > 0 && header.getColumnIdOfIndex (0, true) == columnId;
        if (first)
        {
            juce::Path path;
            const auto rx = std::min ((float) width / 2.0f, 8.0f),
                       ry = std::min ((float) height / 2.0f, 8.0f);
            path.addRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, rx, ry, true, false, false,
                                      false);
            g.fillPath (path);
        }
        else
        {
            g.fillRect (0, 0, width, height);
        }
    }

    // Four pixels of padding on each side; columns narrower than 9 get a text area of width 0
    // instead of a negative one.
    auto area = juce::Rectangle<int> (4, 0, width < 9 ? 0 : width - 8, height);
    const auto textColour = header.findColour (juce::TableHeaderComponent::textColourId);
    const bool forwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const bool backwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;
    if (forwards || backwards)
    {
        const auto arrowWidth = std::min (area.getWidth(), height / 2);
        // Taking the arrow's box out of `area` keeps the name from running under it. At height 24
        // the box is 12 wide and 8 after the inset.
        const auto arrowBox = area.removeFromRight (arrowWidth).toFloat().reduced (2.0f);
        juce::Path arrow;
        // The y axis points down, so the tip at -0.8 points up for a forwards sort. The triangle
        // is then scaled to the box in proportion.
        arrow.addTriangle (0.0f, 0.0f, 0.5f, forwards ? -0.8f : 0.8f, 1.0f, 0.0f);
        g.setColour (textColour);
        g.fillPath (arrow, arrow.getTransformToScaleToFit (arrowBox, true));
    }
    g.setColour (textColour);
    g.setFont (juce::Font ((float) height / 2.0f, juce::Font::bold));
    g.drawFittedText (name, area, juce::Justification::centredLeft, 1);
}
} // namespace nodewharf
