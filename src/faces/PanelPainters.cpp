/*
 * Draws the parts of a module panel that surround its face, from the header highlight to the jacks
 * and the resize corner. Each painter is a free function that keeps no state and takes its
 * positions from the shared layout and geometry helpers or from the caller's centre or box. The
 * band painters share one ink: its own low alpha serves the divider lines, and caption replaces
 * that alpha for the text. A jack is built from stacked discs, so the order of its fills is what
 * gives it its look.
 */
#include "faces/PanelPainters.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ResizableModules.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/LevelOfDetail.h"
#include "kit/painting/SharedPainters.h"

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

namespace
{
constexpr juce::uint8 captionAlpha = 178;
// Captions are bold 13.3: the fitted label's size argument is a 1.4th of its font height.
constexpr float captionSize = 9.5f;

// The alpha chosen here shows only in the dividers, 0.25 for instrument panels and 0.22 for the
// rest.
juce::Colour bandInk (bool instrumentStyle)
{
    return instrumentStyle ? ui::palette::instrumentInk.withAlpha (0.25f)
                           : ui::palette::panelBandInk.withAlpha (0.22f);
}

// Each channel moved towards white by `keep` of its distance, or towards black, in floats and truncated.
juce::Colour lightened (juce::Colour c, float keep)
{
    // `keep` is the share of the distance to white that stays: with 0.8 a channel of 100 becomes
    // 255 - 155 * 0.8 = 131. A `keep` between 0 and 1 holds the result within a byte.
    const auto channel = [keep] (juce::uint8 v)
    { return (juce::uint8) (255.0f - (255.0f - (float) v) * keep); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour darkened (juce::Colour c, float keep)
{
    // With 0.8 a channel of 100 becomes 80.
    const auto channel = [keep] (juce::uint8 v) { return (juce::uint8) ((float) v * keep); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

void caption (juce::Graphics& g, const juce::String& text, Rect box, juce::Colour ink)
{
    // withAlpha replaces the ink's alpha instead of scaling it, so captions come out at 178 of 255
    // on both panel styles.
    nodewharf::ui::drawFittedLabel (g, text, box, captionSize, ink.withAlpha (captionAlpha),
                                    juce::Justification::centred, juce::Font::bold);
}

// These kinds get a band divider inset by 32 instead of 16; the pin sequencer joins them only
// while minimised.
bool hasWideBandMargin (Kind k, bool minimised)
{
    return isKindOneOf (k, { kind::trioAg203, kind::bk2107, kind::krohnHite3550, kind::vintageScope,
                             kind::bk1405, kind::bk1024, kind::hp3581a, kind::par124a, kind::geigerCounter })
           || (k == kind::pinSequencer4030 && minimised);
}

/** The jack's layers, bottom to top. */
void paintSocketLayers (juce::Graphics& g, Point centre, juce::Colour c, bool highlighted, bool lit)
{
    const auto x0 = centre.x - 11.0f, y0 = centre.y - 11.0f;
    // The shadow, the rim and the thin light outline are dropped when fine detail is off; the
    // remaining layers still show the colour and the lit state.
    const auto fine = ui::levelOfDetail::showsFineDetail (g);
    if (fine)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 97));
        g.fillEllipse ({ x0 - 1.0f, y0 + 0.2f, 24.0f, 24.0f });
        g.setColour (ui::palette::socketRim);
        g.fillEllipse ({ x0 - 0.5f, y0 - 0.5f, 23.0f, 23.0f });
    }

    // The gradient runs down the 22-unit body from the lightened to the darkened colour, which
    // makes the jack look lit from above.
    g.setGradientFill (juce::ColourGradient (lightened (c, 0.8f), centre.x, y0, darkened (c, 0.8f), centre.x,
                                             y0 + 22.0f, false));
    g.fillEllipse ({ x0, y0, 22.0f, 22.0f });

    if (fine)
    {
        g.setColour (lightened (c, 0.6666667f).withAlpha ((juce::uint8) 204));
        ui::fillCircleOutline (g, { x0 + 0.65f, y0 + 0.65f, 20.7f, 20.7f }, 0.75f);
    }
    // Each disc from here covers the middle of the one before. This one leaves a band of the
    // socket's colour 2.4 wide, and the hole goes on after the ring so that it trims the ring's
    // inner edge.
    g.setColour (ui::palette::panelBase);
    g.fillEllipse ({ x0 + 2.4f, y0 + 2.4f, 17.2f, 17.2f });
    g.setColour (lit ? lightened (c, 0.7407407f) : ui::palette::socketRing);
    ui::fillCircleOutline (g, { x0 + 3.3f, y0 + 3.3f, 15.4f, 15.4f }, 1.1f);
    g.setColour (ui::palette::socketHole);
    g.fillEllipse ({ x0 + 4.1f, y0 + 4.1f, 13.8f, 13.8f });

    // The dot must follow the hole, which would otherwise paint over it.
    if (lit)
    {
        g.setColour (c.withAlpha ((juce::uint8) 89));
        g.fillEllipse ({ centre.x - 1.5f, centre.y - 1.5f, 3.0f, 3.0f });
    }
    if (highlighted)
    {
        g.setColour (ui::palette::brightText.withAlpha ((juce::uint8) 230));
        ui::fillCircleOutline (g, { x0 - 1.5f, y0 - 1.5f, 25.0f, 25.0f }, 1.0f);
    }
}
} // namespace

void fillHighlightBox (juce::Graphics& g, Rect box, juce::uint32 rgb, bool bypassed, bool hovered)
{
    // Bypass is tested first, so a bypassed module's box stays at 38 whether hovered or not;
    // otherwise it is 46 hovered and 20 at rest.
    const juce::uint8 alpha = bypassed ? 38 : hovered ? 46 : 20;
    g.setColour (juce::Colour (rgb & 0xffffffu).withAlpha (alpha));
    g.fillRoundedRectangle (box, 3.0f);
}

void paintDiceIcon (juce::Graphics& g, Point centre)
{
    g.drawRoundedRectangle (Rect (14.0f, 14.0f).withCentre (centre), 3.0f, 1.3f);
    // The outer dots sit 3 from the centre and reach 3.9, inside the square's half width of 7.
    for (auto offset : { Point (-3, -3), Point (3, -3), Point (0, 0), Point (-3, 3), Point (3, 3) })
        g.fillEllipse (Rect (1.8f, 1.8f).withCentre (centre + offset));
}

void paintSocketPanel (juce::Graphics& g, const SocketLayout& layout, bool instrumentStyle)
{
    // A minimised panel takes the ordinary ink even in the instrument style.
    const auto ink = bandInk (instrumentStyle && ! layout.minimised);
    const auto w = getSocketPanelWidth (layout);
    const auto h = getSocketPanelHeight (layout);
    const auto margin = hasWideBandMargin (layout.kind, layout.minimised) ? 32.0f : 16.0f;
    const auto row = getSocketRowBounds (layout);

    g.setColour (ink);
    g.fillRect (
        Rect (margin, getPanelContentHeight (layout.kind, layout.minimised, h), w - 2.0f * margin, 1.0f));
    // The upright divider needs both groups and stands halfway between them: inputs ending at 100
    // and outputs starting at 140 put it at 120. It runs from 74 to 16 above the panel's bottom.
    if (! row.inputs.isEmpty() && ! row.outputs.isEmpty())
        g.fillRect (Rect ((row.inputs.getRight() + row.outputs.getX()) / 2.0f, h - 74.0f, 1.0f, 58.0f));

    // A box 13.3 high raised by 0.65 has its middle 6 below the row's top, the same as a 12-high
    // box placed at the top.
    if (! row.inputs.isEmpty())
        caption (g, "INPUTS", { row.inputs.getX(), row.inputs.getY() - 0.65f, row.inputs.getWidth(), 13.3f },
                 ink);
    if (! row.outputs.isEmpty())
        caption (g, "OUTPUTS",
                 { row.outputs.getX(), row.outputs.getY() - 0.65f, row.outputs.getWidth(), 13.3f }, ink);
}

void paintTriggersCaption (juce::Graphics& g, const ModuleRecord& module, bool instrumentStyle)
{
    const auto ink = bandInk (instrumentStyle && ! module.minimized);
    // The first trigger row's top: the band of the panel before its added trigger rows.
    const auto firstRow = getSnapshotSwitchSocketBounds (module, 0).getY();
    g.setColour (ink);
    // The line is drawn even with no snapshot saved; only the caption waits for a slot bit.
    g.fillRect (Rect (16.0f, firstRow - 4.0f, 400.0f, 1.0f));
    if (module.snapshotSlotMask != 0)
        caption (g, "TRIGGERS", { 16.0f, firstRow, 332.0f, 12.0f }, ink);
}

// Skips the whole jack when its bounds miss the clip. The shadow reaches 13.2 below the centre,
// hence 13 above and 14 below. A layer that reaches farther needs a larger box, or it goes missing
// when only that part is redrawn.
void paintSocketBase (juce::Graphics& g, Point centre, juce::Colour c, bool highlighted, bool lit)
{
    // Everything lies within the highlight ring and the shadow below it.
    const auto extent = Rect (centre.x - 13.0f, centre.y - 13.0f, 27.0f, 27.0f).getSmallestIntegerContainer();
    if (g.clipRegionIntersects (extent))
        paintSocketLayers (g, centre, c, highlighted, lit);
}

void paintResizeCorner (juce::Graphics& g, const ModuleRecord& module)
{
    const auto size = getModuleSize (module);
    const Point corner { size.width - 6.0f, size.height - 6.0f };
    const auto counted = getResizeCount (module) != 0;
    const auto d = counted ? 6.0f : 4.0f;

    g.setColour (ui::palette::resizeMark);
    // Each stroke is a diagonal from `e` left of the corner point to `e` above it. On a counted
    // module of 200 by 100 the corner is (194, 94), and the first stroke runs from (188, 94) to
    // (194, 88).
    for (auto e : { d, 2.0f * d })
        g.drawLine ({ corner.translated (-e, 0.0f), corner.translated (0.0f, -e) }, counted ? 1.6f : 1.0f);
}
} // namespace nodewharf
