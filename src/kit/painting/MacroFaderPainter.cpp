/*
 * Paints a macro's fader from back to front: panel, tick marks, slot, level line and thumb. One
 * mapping from value to coordinate places the ticks, the level line and the thumb, so they agree
 * in both directions, and small helpers swap the axes so that most steps are written once. The
 * console style adds the panel and a second row of ticks, and shows no level line.
 */
#include "kit/painting/MacroFaderPainter.h"
#include "kit/painting/EditorPalette.h"

#include <algorithm>

namespace nodewharf::ui
{
namespace
{
constexpr int horizontalLayout = 2;

/** Each channel moved a quarter of the way to white, truncated. */
juce::Colour brightenedByAQuarter (juce::Colour c)
{
    const auto lift = [] (juce::uint8 v) { return (juce::uint8) (int) (255.0f - (float) (255 - v) * 0.8f); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

void fillGradientRect (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour from, juce::Colour to,
                       float corner)
{
    g.setGradientFill (juce::ColourGradient (from, r.getTopLeft(), to, r.getBottomRight(), false));
    g.fillRoundedRectangle (r, corner);
}
} // namespace

void drawMacroFader (juce::Graphics& g, juce::Rectangle<float> bounds, int layout, int faderStyle,
                     float value, float position0, float position1, juce::Colour accent, bool highlighted)
{
    const bool horizontal = layout == horizontalLayout;
    const bool console = faderStyle == faderStyles::console;
    const auto centre = bounds.getCentre();
    // `position0` and `position1` are coordinates along the fader for values 0 and 1, used as they
    // come; only the value is limited. They may run backwards: from 100 to 20, a value of 0.25
    // gives 80.
    const float p = position0 + (position1 - position0) * juce::jlimit (0.0f, 1.0f, value);
    // Turns a coordinate along the fader into a point on its centre line, whichever way it lies.
    const auto along = [&] (float t)
    { return horizontal ? juce::Point<float> (t, centre.y) : juce::Point<float> (centre.x, t); };

    if (console)
    {
        // The limits at 0 keep a very small `bounds` from giving a negative size. A width of 40
        // gives a panel of 36, and its outline, moved in by half a unit, is 35 wide.
        const juce::Rectangle<float> panel (bounds.getX() + 2.0f, bounds.getY() + 1.0f,
                                            std::max (0.0f, bounds.getWidth() - 4.0f),
                                            std::max (0.0f, bounds.getHeight() - 2.0f));
        fillGradientRect (g, panel, palette::faderConsoleTop, palette::faderConsoleBottom, 4.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 20));
        g.drawRoundedRectangle (panel.getX() + 0.5f, panel.getY() + 0.5f,
                                std::max (0.0f, panel.getWidth() - 1.0f),
                                std::max (0.0f, panel.getHeight() - 1.0f), 4.0f, 0.7f);
    }

    for (int i = 0; i <= 10; ++i)
    {
        const bool major = i % 5 == 0;
        float length = major ? 8.0f : 4.0f;
        if (horizontal)
            length *= 0.5f;
        g.setColour (console ? palette::faderConsoleTick.withAlpha (major ? 0.7f : 0.35f)
                             : accent.withAlpha ((juce::uint8) 64));
        // Tick `i` lies where the thumb's centre stands at a value of i / 10. Ticks 0, 5 and 10
        // are the long ones.
        const float t = position0 + (float) i * (position1 - position0) / 10.0f;
        if (horizontal)
        {
            g.drawLine (t, centre.y + 8.0f, t, centre.y + 8.0f + length, 0.8f);
            if (console)
                g.drawLine (t, centre.y - 8.0f, t, centre.y - 8.0f - length, 0.8f);
        }
        else
        {
            // Ticks start this far from the centre line, further out for the console's wider
            // thumb, and grow away from it.
            const float d = console ? 16.0f : 12.0f;
            g.drawLine (centre.x - d - length, t, centre.x - d, t, 0.8f);
            if (console)
                g.drawLine (centre.x + d, t, centre.x + d + length, t, 0.8f);
        }
    }

    const auto strokeLine = [&] (juce::Point<float> a, juce::Point<float> b, float width)
    {
        juce::Path path;
        path.startNewSubPath (a);
        path.lineTo (b);
        g.strokePath (
            path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    // A faint light line under a dark one 2 units narrower leaves a rim of 1 unit round the slot.
    // The rounded ends reach past both positions by half the line's width.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 20));
    strokeLine (along (position0), along (position1), console ? 9.0f : 7.0f);
    g.setColour (palette::faderSlot);
    strokeLine (along (position0), along (position1), console ? 7.0f : 5.0f);

    if (! console)
    {
        if (horizontal)
        {
            g.setColour (accent.withAlpha ((juce::uint8) 31));
            strokeLine (along (position0), along (p), 8.0f);
        }
        // Runs from the value 0 end to the thumb's centre. The thumb is painted later and hides
        // its tip.
        g.setColour (accent.withAlpha (highlighted ? 1.0f : 0.8f));
        strokeLine (along (position0), along (p), 2.5f);
    }

    // Sizes on screen, not along the fader: in a horizontal fader `tw` lies in the direction of
    // travel, in a vertical one `th` does.
    const float tw = horizontal ? (console ? 24.0f : 14.0f) : (console ? 30.0f : 26.0f);
    const float th = horizontal ? 22.0f : (console ? 24.0f : 16.0f);
    const auto thumbCentre = along (p);
    const juce::Rectangle<float> thumb (thumbCentre.x - tw * 0.5f, thumbCentre.y - th * 0.5f, tw, th);
    g.setColour (juce::Colours::black.withAlpha (0.4f));
    // The shadow shows 1 unit to the left and right of the thumb and 3 below it, but nothing
    // above.
    g.fillRoundedRectangle (thumb.getX() - 1.0f, thumb.getY() + 1.0f, tw + 2.0f, th + 2.0f, 3.0f);
    fillGradientRect (g, thumb, (console ? palette::faderConsoleThumbTop : palette::faderThumbTop),
                      (console ? palette::faderConsoleThumbBottom : palette::faderThumbBottom), 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (thumb, 2.0f, 0.8f);
    g.setColour (juce::Colours::white.withAlpha (highlighted ? 0.4f : 0.2f));
    g.drawRoundedRectangle (thumb.reduced (1.0f), 1.0f, 0.7f);

    // Lines across the thumb, 4 px in from its edges.
    const auto across = [&] (float offset)
    {
        // `offset` moves the line in the direction of travel, and the line itself runs at right
        // angles to it.
        if (horizontal)
            return std::make_pair (juce::Point<float> (thumbCentre.x + offset, thumb.getY() + 4.0f),
                                   juce::Point<float> (thumbCentre.x + offset, thumb.getBottom() - 4.0f));
        return std::make_pair (juce::Point<float> (thumb.getX() + 4.0f, thumbCentre.y + offset),
                               juce::Point<float> (thumb.getRight() - 4.0f, thumbCentre.y + offset));
    };
    if (console)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 56));
        // The console thumb is 24 units long in the direction of travel in both layouts, so these
        // lines lie 5 units in from its ends.
        for (const float offset : { -7.0f, 7.0f })
        {
            const auto [a, b] = across (offset);
            g.drawLine ({ a, b }, 0.8f);
        }
    }
    g.setColour (console ? palette::faderConsoleThumbLine : brightenedByAQuarter (accent));
    // Offset 0 puts this line exactly at `p`, so it marks the value against the ticks. It is drawn
    // last, over the thumb's fill and outlines.
    const auto [a, b] = across (0.0f);
    g.drawLine ({ a, b }, 1.5f);
}
} // namespace nodewharf::ui
