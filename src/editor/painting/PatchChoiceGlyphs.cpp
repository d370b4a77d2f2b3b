/*
 * Draws each glyph straight into the caller's graphics from fixed offsets, with no state kept
 * between calls. The option icons pass through one dispatcher, which snaps the origin and sets the
 * colour before handing over to a helper; both cable icons put down the sockets first and lay the
 * cable over them. The prompt icon and the tick instead take their size from a box. All of them
 * leave their last colour set in the graphics, and the unit delay its font too.
 */
#include "editor/painting/PatchChoiceGlyphs.h"

#include "editor/PatchChoicePrompts.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
const juce::PathStrokeType roundStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

// Changes the current colour, so callers set their own after it. The ring's stroke runs from
// radius 3.75 to 5.25, leaving a 0.75 gap around the hole of radius 3.
void drawSockets (juce::Graphics& g, juce::Point<float> p)
{
    for (const auto x : { 7.0f, 33.0f })
    {
        const juce::Point<float> centre (p.x + x, p.y + 9.0f);
        g.setColour (palette::choiceSocketHole);
        g.fillEllipse (juce::Rectangle<float> (6.0f, 6.0f).withCentre (centre));
        g.setColour (palette::choiceMutedText);
        g.drawEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (centre), 1.5f);
    }
}

// Takes no colour: the text uses the one its caller has already set.
void drawUnitDelay (juce::Graphics& g, juce::Point<float> p)
{
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold Italic", 28.0f));
    g.drawSingleLineText ("z", juce::roundToInt (p.x + 4.0f), juce::roundToInt (p.y + 28.0f));
    g.setFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), "Bold", 16.0f));
    // The literal is split because a hex escape takes in every hex digit that follows it, and
    // would swallow the 1.
    g.drawSingleLineText (juce::String::fromUTF8 ("\xe2\x88\x92"
                                                  "1"),
                          juce::roundToInt (p.x + 20.0f), juce::roundToInt (p.y + 16.0f));
}

void drawJoinedCable (juce::Graphics& g, juce::Point<float> p, juce::Colour colour)
{
    drawSockets (g, p);
    juce::Path cable;
    cable.startNewSubPath (p.x + 7.0f, p.y + 10.0f);
    // The control points lie at 39 but the curve only sags to 31.75, halfway along: a quarter of
    // 10 plus three quarters of 39.
    cable.cubicTo (p.x + 8.0f, p.y + 39.0f, p.x + 32.0f, p.y + 39.0f, p.x + 33.0f, p.y + 10.0f);
    g.setColour (colour);
    g.strokePath (cable, roundStroke (2.6f));
    for (const auto x : { 7.0f, 33.0f })
        g.fillRoundedRectangle (p.x + x - 2.7f, p.y + 6.5f, 5.4f, 10.0f, 2.5f);
}

void drawLoosePlug (juce::Graphics& g, juce::Point<float> p, juce::Colour colour)
{
    drawSockets (g, p);
    juce::Path cable;
    cable.startNewSubPath (p.x + 2.0f, p.y + 29.0f);
    cable.cubicTo (p.x + 7.0f, p.y + 35.0f, p.x + 12.0f, p.y + 33.0f, p.x + 18.0f, p.y + 28.0f);
    g.setColour (colour);
    g.strokePath (cable, roundStroke (2.6f));

    // The plug is built along the x axis and then turned about its own origin, the negative angle
    // lifting the tip to the right. The cable's end falls inside the body, which hides the join.
    const auto frame = juce::AffineTransform::rotation (-0.61f).translated (p.x + 17.0f, p.y + 28.5f);
    juce::Path body, tip, band;
    body.addRoundedRectangle (-1.0f, -3.2f, 10.0f, 6.4f, 2.2f);
    tip.addRoundedRectangle (9.0f, -1.4f, 7.0f, 2.8f, 1.2f);
    band.addRectangle (13.0f, -1.4f, 1.2f, 2.8f);
    g.fillPath (body, frame);
    g.setColour (palette::choiceText);
    g.fillPath (tip, frame);
    g.setColour (palette::choicePlugBand);
    // Filled last, as the band lies within the tip and would be covered by it.
    g.fillPath (band, frame);
}
} // namespace

void drawPatchChoiceGlyph (juce::Graphics& g, int selector, juce::Point<float> position, juce::Colour colour)
{
    // Rounded once here, so every part of an icon shifts by the same amount and keeps its place
    // relative to the others.
    const auto p = position.roundToInt().toFloat();
    g.setColour (colour);
    // clang-format off
    switch (selector)
    {
        case unitDelayIcon:   drawUnitDelay (g, p);           break;
        case joinedCableIcon: drawJoinedCable (g, p, colour); break;
        case loosePlugIcon:   drawLoosePlug (g, p, colour);   break;
        default:              break;
    }
    // clang-format on
}

void drawPromptCableIcon (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    juce::Path icon;
    const auto prong = [&icon] (float x, float y0, float y1)
    {
        icon.startNewSubPath (x, y0);
        icon.lineTo (x, y1);
    };
    prong (4.0f, 3.0f, 6.0f);
    prong (8.0f, 3.0f, 6.0f);
    icon.addRoundedRectangle (3.0f, 6.0f, 6.0f, 4.0f, 1.25f);
    icon.startNewSubPath (6.0f, 10.0f);
    icon.lineTo (6.0f, 17.0f);
    icon.cubicTo (6.0f, 22.0f, 12.0f, 22.0f, 12.0f, 17.0f);
    icon.lineTo (12.0f, 7.0f);
    icon.cubicTo (12.0f, 2.0f, 19.0f, 2.0f, 19.0f, 7.0f);
    icon.lineTo (19.0f, 14.0f);
    icon.addRoundedRectangle (16.0f, 14.0f, 6.0f, 4.0f, 1.25f);
    prong (17.0f, 18.0f, 21.0f);
    prong (21.0f, 18.0f, 21.0f);

    // Only the width sets the scale, so the icon is as tall as the box is wide. The path is scaled
    // before it is stroked, which keeps the line at 1.65 in any box: at a width of 48 the first
    // prong stands 8 from the left edge, no thicker.
    const auto scale = box.getWidth() / 24.0f;
    icon.applyTransform (juce::AffineTransform::scale (scale).translated (box.getX(), box.getY()));
    g.setColour (colour);
    g.strokePath (icon, roundStroke (1.65f));
}

void drawChoiceTick (juce::Graphics& g, juce::Rectangle<float> box, bool ticked, juce::Colour colour)
{
    g.setColour (colour);
    g.drawEllipse (box, 1.4f);
    if (! ticked)
        return;
    // Maps fractions of the box to points, so the tick keeps its proportions at any size: in a 20
    // by 20 box it starts at (5.4, 10.6).
    const auto at = [box] (float fx, float fy)
    { return juce::Point<float> (box.getX() + fx * box.getWidth(), box.getY() + fy * box.getHeight()); };
    juce::Path tick;
    tick.startNewSubPath (at (0.27f, 0.53f));
    tick.lineTo (at (0.44f, 0.70f));
    tick.lineTo (at (0.74f, 0.32f));
    g.strokePath (tick, roundStroke (1.4f));
}
} // namespace nodewharf::ui
