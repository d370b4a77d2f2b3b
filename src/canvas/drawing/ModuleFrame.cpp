/*
 * Paints the parts of a module that surround its face: the shadowed body with its title band, the
 * title and header buttons, the socket band at the bottom and the selection outline. Coordinates
 * are in module units from the module's top left corner, and the look is worked out on each call
 * from the module record and the paint state. `paintModuleFrame` fills the body and title band, so
 * the header and footer have to be painted after it or they are covered. `helpButtonBounds` places
 * the help button and also limits the title's width, while `moduleTitleColour` gives the title,
 * the button backs and the glyphs one common colour.
 */
#include "canvas/drawing/ModuleFrame.h"

#include "canvas/TextSizeButtons.h"
#include "canvas/drawing/FaceIcons.h"

#include "catalogue/KindTraits.h"
#include "document/ModuleGeometry.h"
#include "document/RecordHelpers.h"
#include "engine/graph/EngineDisplayExchange.h"
#include "faces/HostFace.h"
#include "faces/KindFace.h"
#include "faces/PanelPainters.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ResizableModules.h"
#include "faces/model/SocketLayout.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/LevelOfDetail.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

// `paintModuleFrame` writes the radii of its two outlines out as 7 and 5, which are this radius
// less their insets of 1 and 3. Change them together or the corners stop running parallel.
constexpr float cornerRadius = 8.0f;
// Used for the visibility test of the header. The plain body area in `paintModuleFrame` starts
// just below it, at 39.
constexpr float headerHeight = 38.0f;

/** Each channel moved towards 255 by the share `1 - 1 / (1 + amount)` of its distance; alpha kept. */
juce::Colour brightenedBy (juce::Colour c, float amount)
{
    // The cast drops the fraction: with amount 0.035 a channel of 100 becomes 255 - 155 / 1.035 =
    // 105.24, stored as 105. An amount of 0 leaves the channel as it is, and 255 stays 255.
    const auto lift = [amount] (juce::uint8 v)
    { return (juce::uint8) (255.0f - (255.0f - v) / (1.0f + amount)); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

float buttonAlpha (bool hovered)
{
    return hovered ? 1.0f : 0.8f;
}

bool contains (Rect r, juce::Point<float> p)
{
    return r.contains (p);
}

/** A module that shows a help button: all but the Text and External modules. */
bool hasHelpButton (Kind k)
{
    return k != kind::text && k != kind::externalModule;
}

void paintHelpButton (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                      juce::Colour title)
{
    const auto help = helpButtonBounds (module);
    if (help.isEmpty())
        return;
    const auto hovered = paintHeaderButtonBack (g, module, state, help);
    g.setColour (title.withAlpha (buttonAlpha (hovered)));
    g.setFont (torvel::makeEmbeddedFont (18.0f, juce::Font::bold));
    g.drawText ("?", help, juce::Justification::centred, false);
}

void paintMinimiseGlyph (juce::Graphics& g, const ModuleRecord& module, juce::Rectangle<float> button,
                         juce::Colour colour)
{
    g.setColour (colour);
    const auto c = button.getCentre();
    // A box 10 by 8 stands for a module that is minimized or a Visualizer reduced to its graph;
    // otherwise the glyph is a bar 10 wide, 3 below the centre.
    if (module.minimized || (module.kind == kind::visualizer && module.visualizerGraphOnly))
        g.drawRect (Rect (10.0f, 8.0f).withCentre (c), 1.5f);
    else
        g.drawLine ({ c.x - 5.0f, c.y + 3.0f, c.x + 5.0f, c.y + 3.0f }, 1.5f);
}

/** "A-" while the text can shrink, "A+" while it can grow; a button at its limit is dimmed and has no
    background. */
void paintTextSizeButtons (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                           juce::Colour title)
{
    for (const auto increase : { false, true })
    {
        const auto button = textSizeButtonBounds (module, increase);
        if (button.isEmpty())
            continue;
        const auto enabled =
            increase ? module.notesFontSize < largestTextSize : module.notesFontSize > smallestTextSize;
        // The order of the operands matters: at a size limit `enabled` is false, so the back is
        // never painted and the button cannot count as hovered. At the smallest size "A-" is drawn
        // at alpha 0.35 while "A+" keeps its normal look.
        const auto hovered = enabled && paintHeaderButtonBack (g, module, state, button);
        g.setColour (title.withAlpha (! enabled ? 0.35f : buttonAlpha (hovered)));
        g.setFont (torvel::makeEmbeddedFont (14.0f, juce::Font::bold));
        g.drawText (increase ? "A+" : "A-", button, juce::Justification::centred, false);
    }
}

void paintPowerGlyph (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
{
    g.setColour (colour);
    paintPowerIcon (g, centre, 1.0f);
}

void paintRemoveGlyph (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
{
    // Both strokes go into one path so that a translucent colour is laid down once; two separate
    // lines would show a darker spot where they cross.
    juce::Path cross;
    cross.startNewSubPath (centre.x - 4.5f, centre.y - 4.5f);
    cross.lineTo (centre.x + 4.5f, centre.y + 4.5f);
    cross.startNewSubPath (centre.x + 4.5f, centre.y - 4.5f);
    cross.lineTo (centre.x - 4.5f, centre.y + 4.5f);
    g.setColour (colour);
    g.strokePath (cross,
                  juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

juce::Colour moduleTitleColour (const ModuleRecord& module)
{
    return isTestEquipmentKind (module.kind) || module.bypassed ? panelColour::lightTitle : panelColour::base;
}

juce::String moduleTitleText (const ModuleRecord& module)
{
    // A custom label wins over the descriptor's name. A module without either gets an empty title.
    if (module.customLabel.isNotEmpty())
        return module.customLabel;
    const auto* d = getModuleDescriptor (module);
    return d != nullptr ? d->name : juce::String();
}

juce::Rectangle<float> helpButtonBounds (const ModuleRecord& module)
{
    if (! hasHelpButton (module.kind))
        return {};
    // The help button sits left of the leftmost header button, with the same size and a gap of 2:
    // beside a button at x 100 with width 20 it lands at x 78. The pattern button counts only
    // while the module is open, matching the condition under which `paintModuleHeader` draws it.
    auto leftmost = getHeaderButtonBounds (module);
    const auto pattern = getPatternHeaderButtonBounds (module.kind);
    if (! module.minimized && ! pattern.isEmpty() && pattern.getX() < leftmost.getX())
        leftmost = pattern;
    return leftmost.translated (-(leftmost.getWidth() + 2.0f), 0.0f);
}

namespace
{
juce::Colour headerButtonBackColour (const ModuleRecord& module, bool hovered)
{
    // A bypassed module's button backs do not react to the pointer; only the glyph's alpha still
    // shows the hover.
    return moduleTitleColour (module).withAlpha (module.bypassed ? 0.15f : (hovered ? 0.18f : 0.08f));
}
} // namespace

bool paintHeaderButtonBack (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                            juce::Rectangle<float> button)
{
    // The result is handed back so that the caller can choose the glyph's alpha from the same
    // hover test.
    const bool hovered = contains (button, state.hoverPoint);
    g.setColour (headerButtonBackColour (module, hovered));
    g.fillRoundedRectangle (button, 3.0f);
    return hovered;
}

void paintModuleFrame (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto size = getModuleSize (module);
    const float w = size.width, h = size.height;
    const bool instrument = isTestEquipmentKind (module.kind);
    const auto colour = state.moduleColour;

    const auto body = panelColour::base.interpolatedWith (colour, 0.1f);
    const auto header = instrument ? panelColour::instrumentHeader : colour.interpolatedWith (body, 0.06f);
    // The gradient runs straight down from y 37 to the bottom edge. Its points are fixed to the
    // module and not to the repainted area, so a partial fill meets the surrounding body without a
    // seam.
    const juce::ColourGradient bodyFill (brightenedBy (body, 0.035f), 0.0f, 37.0f, body, 0.0f, h, false);

    // A repaint inside the body (a live area) needs only the body behind it.
    const auto area = state.limit ? *state.limit : g.getClipBounds().toFloat();
    // The part of the body clear of the title band, rounded corners and outlines. A module 200 by
    // 150 gives x 8 to 192 and y 39 to 142. An area reaching even slightly outside needs the full
    // frame.
    const Rect inner (8.0f, 39.0f, std::max (w - 16.0f, 0.0f), std::max (h - 16.0f + 8.0f - 39.0f, 0.0f));
    if (inner.contains (area))
    {
        g.setGradientFill (bodyFill);
        g.fillRect (area);
        return;
    }

    if (! instrument)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));
        // The body is painted over this, so the shadow shows just along the right and bottom
        // edges, reaching 2 and 4 units past the module's size.
        const Rect shadow (2.0f, 4.0f, w, h);
        g.fillRoundedRectangle (shadow, cornerRadius);
    }
    g.setGradientFill (bodyFill);
    g.fillRoundedRectangle (Rect (0.0f, 0.0f, w, h), cornerRadius);
    g.setColour (header);
    g.fillRoundedRectangle (Rect (0.0f, 0.0f, w, titleBandHeight), cornerRadius);
    // Squares off the lower corners of the title band, which the rounded fill above leaves cut
    // away; the upper ones stay round.
    g.fillRect (Rect (0.0f, cornerRadius, w, titleBandHeight - cornerRadius));

    if (w - 1.0f > 1.0f)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x38));
        g.fillRect (Rect (1.0f, titleBandHeight, w - 2.0f, 1.0f));
    }

    // Test equipment has no outline. Its selected and hovered states show in the line under the
    // title band, drawn over the fainter one above.
    if (instrument)
    {
        if (w > 0.0f)
        {
            g.setColour (colour.withAlpha (state.selected ? 1.0f : (state.hovered ? 0.85f : 0.22f)));
            g.fillRect (Rect (0.0f, titleBandHeight, w, 1.0f));
        }
        return;
    }

    // Selection takes precedence over hover and also thickens the line from 1.25 to 2.
    g.setColour (state.selected ? colour : colour.withAlpha (state.hovered ? 0.85f : 0.6f));
    ui::fillRoundedRectangleOutline (g,
                                     Rect (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f)),
                                     7.0f, state.selected ? 2.0f : 1.25f);
    if (! ui::levelOfDetail::showsFineDetail (g))
        return;
    g.setColour (colour.withAlpha ((juce::uint8) 0x14));
    ui::fillRoundedRectangleOutline (
        g, Rect (3.0f, 3.0f, std::max (w - 6.0f, 0.0f), std::max (h - 6.0f, 0.0f)), 5.0f, 1.0f);
}

namespace
{
/** A header button's back, then its glyph in the title colour, as `paintHeaderButtonBack` and the glyph
    painters draw them. */
template <typename Glyph>
void paintHeaderButton (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state,
                        Rect button, const Glyph& paintGlyph)
{
    const bool hovered = contains (button, state.hoverPoint);
    g.setColour (headerButtonBackColour (module, hovered));
    g.fillRoundedRectangle (button, 3.0f);
    paintGlyph (g, button, moduleTitleColour (module).withAlpha (buttonAlpha (hovered)));
}
} // namespace

void paintModuleHeader (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto width = getModuleSize (module).width;
    if (! isAreaVisible (g, state, { 0.0f, 0.0f, std::floor (width), headerHeight }))
        return;

    const auto title = moduleTitleColour (module);
    const auto a = getHeaderButtonBounds (module);
    const auto b = getHeaderCornerButtonBounds (module);
    // The remove button has no bounds function of its own here: it is the power button's rectangle
    // moved 26 to the right.
    const auto c = b.translated (26.0f, 0.0f);
    const auto help = helpButtonBounds (module);

    const auto smaller = textSizeButtonBounds (module, false);
    // The title ends 8 before the first button found, trying help, then "A-", then minimise. With
    // that button at x 150 the label is 130 wide from x 12, so it stops at 142.
    const float titleRight = ! help.isEmpty() ? help.getX() : ! smaller.isEmpty() ? smaller.getX() : a.getX();
    ui::drawFittedLabel (g, moduleTitleText (module), { 12.0f, 0.0f, titleRight - 20.0f, titleBandHeight },
                         16.0f / 1.4f, title, juce::Justification::centredLeft, juce::Font::bold);

    // The buttons lie apart, so each back and glyph are drawn together.
    paintHeaderButton (g, module, state, a,
                       [&module] (juce::Graphics& pg, Rect at, juce::Colour ink)
                       { paintMinimiseGlyph (pg, module, at, ink); });
    paintHeaderButton (g, module, state, c,
                       [] (juce::Graphics& pg, Rect at, juce::Colour ink)
                       { paintRemoveGlyph (pg, at.getCentre(), ink); });
    // Text modules get no power button; the other two keep their places.
    if (module.kind != kind::text)
        paintHeaderButton (g, module, state, b,
                           [] (juce::Graphics& pg, Rect at, juce::Colour ink)
                           { paintPowerGlyph (pg, at.getCentre(), ink); });

    paintHelpButton (g, module, state, title);
    paintTextSizeButtons (g, module, state, title);

    const auto pattern = getPatternHeaderButtonBounds (module.kind);
    if (! module.minimized && ! pattern.isEmpty())
    {
        const bool hovered = contains (pattern, state.hoverPoint);
        // The mask strips the alpha byte, leaving plain red, green and blue for the box.
        fillHighlightBox (g, pattern, title.getARGB() & 0xFFFFFFu, module.bypassed, hovered);
        g.setColour (title.withAlpha (module.bypassed ? 0.35f : buttonAlpha (hovered)));
        paintDiceIcon (g, pattern.getCentre());
    }
}

namespace
{
/** The footer of a kind whose face has none of its own: the socket band and its captions. */
void paintGeneralFooter (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto size = getModuleSize (module);
    const bool lightStyle = isTestEquipmentKind (module.kind) && ! module.minimized;
    switch (module.kind)
    {
        case kind::text:
            break;
        case kind::externalModule:
            // The separator is inset 16 on both sides, so a module no wider than 32 has no room
            // for it.
            if (size.width - 32.0f > 0.0f)
            {
                g.setColour (panelColour::dimText.withAlpha ((juce::uint8) 0x59));
                g.fillRect (Rect (16.0f, size.height - 82.0f, size.width - 32.0f, 1.0f));
            }
            break;
        case kind::host:
        {
            // Stands in when the paint state carries no compensation status, so the latency line
            // can be formatted either way.
            static const CompensationStatus noLatency;
            paintHostLatencyLine (g, module,
                                  formatHostLatencyStatus (
                                      module, state.compensation != nullptr ? *state.compensation : noLatency,
                                      state.sampleRate, state.latencyCompensation));
            paintHostSocketPanel (g, module, state.labelStyle);
            break;
        }
        default:
            paintSocketPanel (g, getSocketLayout (module), lightStyle);
            break;
    }
}
} // namespace

void paintModuleFooter (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    // A face's own footer painter replaces the general one completely; the resize corner below is
    // added in both cases.
    if (const auto footer = faceOf (module.kind).paintFooter)
        footer (g, module, false);
    else
        paintGeneralFooter (g, module, state);

    if (! module.minimized && (isFreelyResizedKind (module.kind) || getResizeCount (module) != 0))
        paintResizeCorner (g, module);
}

void paintSelectionOutline (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    const auto size = getModuleSize (module);
    // Dividing by the kind's scale and the zoom keeps the outline 2 screen pixels thick: at scale
    // 1 and zoom 0.5 it is 4 module units. The lower bound on the zoom prevents a division by
    // zero.
    const float t = 2.0f / (moduleScaleForKind (module.kind) * std::max (state.zoom, 0.001f));
    g.setColour (panelColour::accent.withAlpha ((juce::uint8) 0xE6));
    // The rectangle lies `t` outside the module and the radius grows by the same `t`, so the
    // outline follows the body's corners at an even distance.
    g.drawRoundedRectangle (Rect (-t, -t, size.width + 2.0f * t, size.height + 2.0f * t), t + cornerRadius,
                            t);
}
} // namespace nodewharf
