/*
 * Paints the side panel's rows and header buttons. Each `paintButton` works from the component's
 * current size, its enabled, hover, pressed and focus state and, for a row, the fields fixed at
 * construction. A change in the menu therefore shows only once `rebuildRows` has made new rows.
 * The order of drawing matters: fill, then highlight, then outline or symbol on top.
 */
#include "framework/widgets/SettingsSidePanel.h"

#include "framework/lookandfeel/TorvelPalette.h"

namespace torvel
{
namespace
{
const juce::Colour& rowFill = panelRowFill;
const juce::Colour& switchKnob = juce::Colours::white;
constexpr float rowCorner = 10.0f;
constexpr float hoverAlpha = 0.65f;
/** Text alpha of a disabled row. */
constexpr float disabledAlpha = 0.4f;
constexpr int textLeft = 13;
constexpr int switchRoom = 58, symbolRoom = 24;
constexpr int valueWidthLimit = 70, valueGap = 6;
constexpr float symbolStroke = 1.8f;

// Joins the points into one open line; the first point starts the path and the others extend it.
void strokeSymbol (juce::Graphics& g, std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    auto first = true;
    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
    g.strokePath (
        path, juce::PathStrokeType (symbolStroke, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace

void SettingsSidePanel::Row::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = getWidth(), h = getHeight();
    auto top = 0.0f, height = static_cast<float> (h);
    // Only the outer edges of a group are pulled in by half a pixel, to keep their line inside the
    // row. Neighbours in a group meet exactly, each drawing half of the shared line. At height 38,
    // a row alone in its group spans 0.5 to 37.5 and a middle row 0 to 38.
    if (firstInGroup)
    {
        top = juce::jmin (0.5f, height);
        height -= top;
    }
    if (lastInGroup)
        height = juce::jmax (height - 0.5f, 0.0f);

    juce::Path shape;
    // The last four flags round the top corners only on a group's first row and the bottom ones
    // only on its last, so a group looks like one block.
    shape.addRoundedRectangle (0.5f, top, juce::jmax (static_cast<float> (w) - 1.0f, 0.0f), height, rowCorner,
                               rowCorner, firstInGroup, firstInGroup, lastInGroup, lastInGroup);
    g.setColour (rowFill);
    g.fillPath (shape);

    const auto overlay = down ? 1.0f : highlighted || hasFocusRing() ? hoverAlpha : 0.0f;
    if (overlay > 0.0f)
    {
        g.setColour (accentHighlightColour.withMultipliedAlpha (overlay));
        g.fillPath (shape);
    }
    g.setColour (panelLineColour);
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    const auto f = isEnabled() ? 1.0f : disabledAlpha;
    const auto isSwitch = behaviour == Behaviour::switchToggle;
    // Reserves the right side before the text is measured out. A row 301 wide has 275 between its
    // insets, less 58 for a switch or 24 for a symbol, which leaves 217 or 251.
    auto textWidth = juce::jmax (w - 2 * textLeft, 0);
    textWidth -= juce::jmin (isSwitch ? switchRoom : symbolRoom, textWidth);

    if (valueText.isNotEmpty())
    {
        // The value gets at most a third of the room and never more than 70. Of 251 it takes 70,
        // starting at 13 + 251 - 70 = 194, and after the gap the name keeps 175.
        const auto v = juce::jmin (textWidth / 3, valueWidthLimit, textWidth);
        g.setColour (panelDimTextColour.withMultipliedAlpha (f));
        g.setFont (juce::Font (13.0f));
        g.drawFittedText (valueText, textLeft + textWidth - v, 0, v, h, juce::Justification::centredRight, 1);
        textWidth -= v;
        textWidth -= juce::jmin (valueGap, textWidth);
    }

    g.setColour (panelTextColour.withMultipliedAlpha (f));
    g.setFont (juce::Font (h >= rowHeight ? 15.0f : 14.0f));
    g.drawFittedText (getName(), textLeft, 0, textWidth, h, juce::Justification::centredLeft, 1);

    const auto cx = static_cast<float> (w - 23), cy = static_cast<float> (h) * 0.5f;
    // One symbol at most is drawn: the switch wins over the sub-menu arrow, and the arrow over the
    // tick.
    if (isSwitch)
    {
        const juce::Rectangle<float> track (static_cast<float> (w - 61), cy - 11.0f, 46.0f, 22.0f);
        g.setColour ((isTicked ? accentColour : switchOffTrack).withMultipliedAlpha (f));
        g.fillRoundedRectangle (track, 11.0f);
        g.setColour (switchKnob.withMultipliedAlpha (f));
        // The knob is 27 wide in a track of 46, so offsets 2 and 17 leave 2 free at the left end
        // when off and at the right end when on.
        g.fillRoundedRectangle (track.getX() + (isTicked ? 17.0f : 2.0f), track.getY() + 2.0f, 27.0f, 18.0f,
                                9.0f);
    }
    else if (hasSubMenu)
    {
        g.setColour (panelDimTextColour.withMultipliedAlpha (f));
        strokeSymbol (g, { { cx - 2.0f, cy - 4.0f }, { cx + 2.0f, cy }, { cx - 2.0f, cy + 4.0f } });
    }
    else if (isTicked)
    {
        g.setColour (accentColour.withMultipliedAlpha (f));
        strokeSymbol (g, { { cx - 5.0f, cy }, { cx - 1.0f, cy + 4.0f }, { cx + 6.0f, cy - 5.0f } });
    }
}

void SettingsSidePanel::HeaderButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    if (kind == back)
    {
        const juce::Rectangle<float> area (0.0f, 0.0f, w, h);
        g.setColour (rowFill);
        g.fillRoundedRectangle (area, rowCorner);
        if (down || highlighted)
        {
            g.setColour (accentHighlightColour.withMultipliedAlpha (down ? 1.0f : hoverAlpha));
            g.fillRoundedRectangle (area, rowCorner);
        }
        juce::Path chevron;
        chevron.startNewSubPath (18.0f, 10.0f);
        chevron.lineTo (12.0f, 16.0f);
        chevron.lineTo (18.0f, 22.0f);
        // The points are laid out for a 32 by 32 button; the shift keeps them centred at other
        // sizes and is zero at `headerSize`.
        chevron.applyTransform (juce::AffineTransform::translation (w * 0.5f - 16.0f, h * 0.5f - 16.0f));
        // Here the focus ring is shown by the arrow's colour, while the close button shows it by
        // filling its square.
        g.setColour (hasFocusRing() ? accentColour : down ? panelTextColour : panelDimTextColour);
        g.strokePath (chevron, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
        return;
    }

    // At 32 wide the square starts at 8 * 0.5 + 1 = 5 and ends at 27; the cross inside it spans 10
    // to 22.
    const juce::Rectangle<float> square ((w - 24.0f) * 0.5f + 1.0f, (h - 24.0f) * 0.5f + 1.0f, 22.0f, 22.0f);
    if (down || highlighted || hasFocusRing())
    {
        // `withAlpha` replaces the colour's own alpha, where the back button's
        // `withMultipliedAlpha` scales it.
        g.setColour (accentHighlightColour.withAlpha (down ? 0.95f : 0.75f));
        g.fillRoundedRectangle (square, 5.0f);
    }
    const auto cross = square.reduced (5.0f);
    juce::Path lines;
    // Adds each line as an outline with its thickness built in, which is why the path is filled
    // and not stroked.
    lines.addLineSegment ({ cross.getTopLeft(), cross.getBottomRight() }, 1.6f);
    lines.addLineSegment ({ cross.getTopRight(), cross.getBottomLeft() }, 1.6f);
    g.setColour (down ? panelTextColour : panelDimTextColour);
    g.fillPath (lines);
}
} // namespace torvel
