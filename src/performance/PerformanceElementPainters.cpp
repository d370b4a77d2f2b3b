/*
 * Draws one performance element into a rectangle, choosing the painter by its kind.
 * paintPerformanceElement is the entry point: it rejects unusable input, saves the graphics state,
 * clips, shrinks small meters and passes the result to paintElementBody. The painters may
 * therefore change the transform freely, as the saved state is restored when the entry point
 * returns. Several kind tests compare ranges, so they depend on the numeric order of the kinds.
 */
#include "performance/PerformanceElementPainters.h"

#include "document/PerformanceElements.h"
#include "kit/painting/MeterPainters.h"
#include "performance/ElementPalette.h"

namespace nodewharf::ui
{
namespace
{
constexpr float plateMaxCorner = 8.0f, textInset = 4.0f, minFontHeight = 11.0f, maxFontHeight = 48.0f;
constexpr float fontHeightOfBox = 0.65f;
constexpr int maxTextLines = 2;

bool isLightKind (PerformanceElementKind kind)
{
    return kind >= elementKind::roundLed && kind <= elementKind::pilotLamp;
}

// Draws the optional plate and then the text. A colour value of 0 means not set and selects the
// palette colour.
void paintPerformanceLabel (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                            const PerformanceAppearance& appearance, const juce::String& text)
{
    const auto hasPlate =
        kind == elementKind::backgroundLabel || kind == elementKind::verticalBackgroundLabel;
    const auto vertical = kind == elementKind::verticalLabel || kind == elementKind::verticalBackgroundLabel;

    if (hasPlate)
    {
        // Half a pixel of inset keeps the one-pixel outline inside the bounds.
        const auto plate = bounds.reduced (0.5f);
        // The radius is a quarter of the shorter inner side, at most 8: a label of 100 by 21 gets
        // 5, one of 100 by 61 gets 8 instead of 15.
        const auto corner = juce::jmin (
            juce::jmin (bounds.getWidth() - 1.0f, bounds.getHeight() - 1.0f) * 0.25f, plateMaxCorner);
        g.setColour (appearance.uiBackgroundColour != 0 ? juce::Colour (appearance.uiBackgroundColour)
                                                        : elementPalette::labelPlate);
        g.fillRoundedRectangle (plate, corner);
        g.setColour (elementPalette::labelPlateOutline);
        g.drawRoundedRectangle (plate, corner, 1.0f);
    }
    // Turning the label off hides only the text; the plate above is already drawn.
    if (! appearance.showLabel)
        return;

    auto box = bounds;
    if (vertical)
    {
        // Text runs upwards: the rotated frame's x axis points up from the bottom-left corner.
        g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                            .translated (bounds.getX(), bounds.getBottom()));
        box = { 0.0f, 0.0f, bounds.getHeight(), bounds.getWidth() };
    }
    g.setColour (appearance.uiColour != 0 ? juce::Colour (appearance.uiColour) : elementPalette::labelText);
    // The size follows the box height within limits: 40 gives 26, 10 gives 11 instead of 6.5, and
    // 100 gives 48 instead of 65.
    g.setFont (juce::Font (juce::jlimit (minFontHeight, maxFontHeight, fontHeightOfBox * box.getHeight()),
                           juce::Font::bold));
    const auto textBox = box.withTrimmedLeft (textInset).withTrimmedRight (textInset);
    // A box 6 wide would end at -2 after both insets, so the width is held at 0.
    g.drawFittedText (text, textBox.withWidth (juce::jmax (0.0f, textBox.getWidth())).toNearestInt(),
                      juce::Justification::centred, maxTextLines);
}

// The order of the tests matters only for the last branch: a kind that none of them claims is
// drawn as a panel, including a new one not yet added to a range. Lights have a single brightness
// and take the louder side.
void paintElementBody (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                       float leftLevel, float rightLevel, const PerformanceAppearance& appearance,
                       const juce::String& text)
{
    if (isLabelElementKind (kind))
        paintPerformanceLabel (g, kind, bounds, appearance, text);
    else if (isPerformanceSideKind (kind))
        paintPerformanceSide (g, kind, bounds, appearance);
    else if (isLightKind (kind))
        paintPerformanceLight (g, kind, bounds, juce::jmax (leftLevel, rightLevel), appearance);
    else if (isPerformanceMeterKind (kind))
        paintPerformanceMeter (g, kind, bounds, leftLevel, rightLevel, appearance);
    else
        paintPerformancePanel (g, kind, bounds, appearance);
}
} // namespace

bool isPerformanceSideKind (PerformanceElementKind kind)
{
    return kind == elementKind::woodenSide
           || (kind >= elementKind::oakSide && kind <= elementKind::rubberSide);
}

bool isPerformanceMeterKind (PerformanceElementKind kind)
{
    return kind == elementKind::vuMeter
           || (kind >= elementKind::monoVuMeter && kind <= elementKind::stereoBarMeter)
           || (kind >= elementKind::monoStudioVuMeter && kind <= elementKind::stereoBenchDigitalMeter);
}

void paintPerformanceElement (juce::Graphics& g, PerformanceElementKind kind, juce::Rectangle<float> bounds,
                              float leftLevel, float rightLevel, const PerformanceAppearance& appearance,
                              const juce::String& text)
{
    // Rejecting empty bounds also keeps the scale below from becoming 0 and being used as a
    // divisor.
    if (bounds.getWidth() <= 0.0f || bounds.getHeight() <= 0.0f || ! isPerformanceElementKind (kind))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    // The clip is rounded outwards to whole pixels, so partly covered edge pixels are still drawn.
    g.reduceClipRegion (bounds.getSmallestIntegerContainer());

    if (isPerformanceMeterKind (kind))
    {
        // A meter below its minimum size keeps its layout and is drawn smaller, not squeezed.
        const auto minimum = getPerformanceElementMinimumSize (kind);
        // The tighter side decides. With a minimum of 100 by 50, bounds of 50 by 40 give 0.5, and
        // the meter is laid out at 100 by 80 and drawn at half size. Larger bounds are never
        // scaled up.
        const auto scale =
            juce::jmin (1.0f, bounds.getWidth() / minimum.width, bounds.getHeight() / minimum.height);
        if (scale < 1.0f)
        {
            g.addTransform (juce::AffineTransform::scale (scale).translated (bounds.getX(), bounds.getY()));
            // The transform already contains the position, so the new bounds start at 0, 0;
            // keeping the old origin would offset the meter twice.
            bounds = { 0.0f, 0.0f, bounds.getWidth() / scale, bounds.getHeight() / scale };
        }
    }
    paintElementBody (g, kind, bounds, leftLevel, rightLevel, appearance, text);
}
} // namespace nodewharf::ui
