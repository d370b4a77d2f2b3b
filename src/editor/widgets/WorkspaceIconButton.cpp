/*
 * Draws the navigation icons as vector shapes and wraps them in a button. paintButton chooses
 * background and colour in pixels, then calls paintWorkspaceIcon, which moves the origin to the
 * middle of the area, scales to the grid and picks a drawing by icon number. Icons whose shape or
 * shading needs more than one plain stroke have painters of their own, and the others come from
 * plainIcon as paths. Coordinates in those helpers are grid units around the centre, with y
 * growing downward.
 */
#include "editor/widgets/WorkspaceIconButton.h"

#include "framework/lookandfeel/ColourMaths.h"
#include "kit/painting/EditorPalette.h"

namespace nodewharf::ui
{
namespace
{
// At a height of 28 one grid unit is one pixel; at 42 it is 1.5.
constexpr float grid = 28.0f;
constexpr juce::uint8 toggledBackgroundAlpha = 0x24;

// Depends on the order of the icon numbers: the radar and everything numbered above it get the
// toggled colours. The panel icons lie below and show their state through the bar instead, so a
// new number must be placed on the right side of this limit.
bool showsToggleState (int icon)
{
    return icon >= radarIcon;
}

// Widths are in grid units and scale with the icon: 1.6 becomes 3.2 pixels at a height of 56.
float strokeWidthOf (int icon)
{
    switch (icon)
    {
        case handToolIcon:
            return 1.55f;
        case zoomToolIcon:
            return 1.9f;
        case browserPanelIcon:
        case keyboardPanelIcon:
        case macroPanelIcon:
        case radarIcon:
        case signalFlowIcon:
        case cableLockIcon:
            return 1.6f;
        default:
            return 1.3f;
    }
}

// Mirrors one L shape into the four quadrants. With both signs at -1 it runs from (-3, -7) over
// (-7, -7) to (-7, -3), the top left corner.
juce::Path cornerMarks()
{
    juce::Path marks;
    for (const auto sx : { -1.0f, 1.0f })
        for (const auto sy : { -1.0f, 1.0f })
        {
            marks.startNewSubPath (3 * sx, 7 * sy);
            marks.lineTo (7 * sx, 7 * sy);
            marks.lineTo (7 * sx, 3 * sy);
        }
    return marks;
}

// Lets an outline be written in whatever coordinates suit it, since the middle of its bounds is
// moved to (0, 0) afterwards.
juce::Path centredOnOrigin (juce::Path path)
{
    const auto centre = path.getBounds().getCentre();
    path.applyTransform (juce::AffineTransform::translation (-centre.x, -centre.y));
    return path;
}

juce::Path openHand()
{
    juce::Path p;
    p.startNewSubPath (4, 9);
    p.cubicTo (3.3f, 8.2f, 2.4f, 8, 1.8f, 8.6f);
    p.cubicTo (1.2f, 9.2f, 1.3f, 10, 1.9f, 10.7f);
    p.lineTo (5.3f, 14.8f);
    p.cubicTo (6, 15.7f, 7.2f, 16.2f, 8.4f, 16.2f);
    p.lineTo (11.1f, 16.2f);
    p.cubicTo (13.2f, 16.2f, 14.8f, 14.7f, 15.1f, 12.7f);
    p.lineTo (15.8f, 7.6f);
    p.cubicTo (16, 6.7f, 15.4f, 5.9f, 14.6f, 5.8f);
    p.cubicTo (13.8f, 5.7f, 13.2f, 6.2f, 13, 7);
    p.lineTo (12.8f, 8.3f);
    p.lineTo (13.1f, 4.9f);
    p.cubicTo (13.2f, 4, 12.6f, 3.3f, 11.8f, 3.2f);
    p.cubicTo (10.9f, 3.1f, 10.3f, 3.7f, 10.2f, 4.6f);
    p.lineTo (10, 7.9f);
    p.lineTo (10.2f, 2.8f);
    p.cubicTo (10.2f, 1.8f, 9.6f, 1.2f, 8.7f, 1.2f);
    p.cubicTo (7.8f, 1.2f, 7.2f, 1.9f, 7.2f, 2.8f);
    p.lineTo (7.2f, 7.9f);
    p.lineTo (7.2f, 4.1f);
    p.cubicTo (7.2f, 3.2f, 6.6f, 2.6f, 5.7f, 2.6f);
    p.cubicTo (4.8f, 2.6f, 4.2f, 3.3f, 4.2f, 4.2f);
    p.closeSubPath();
    return centredOnOrigin (p);
}

/** Everything but icons 7 and 8 is one stroked outline, with the magnifier's lens dot as the only fill. */
struct IconShapes
{
    juce::Path stroked, filled;
};

IconShapes plainIcon (int icon)
{
    IconShapes shapes;
    auto& s = shapes.stroked;
    switch (icon)
    {
        case zoomOutIcon:
            s.startNewSubPath (-4, 0);
            s.lineTo (4, 0);
            break;
        case zoomInIcon:
            s.startNewSubPath (-4, 0);
            s.lineTo (4, 0);
            s.startNewSubPath (0, -4);
            s.lineTo (0, 4);
            break;
        case fitIcon:
            s = cornerMarks();
            s.addRoundedRectangle (-3.0f, -3.0f, 6.0f, 6.0f, 1.0f);
            break;
        case radarIcon:
            s.addRoundedRectangle (-8.5f, -6.5f, 17.0f, 13.0f, 2.75f);
            s.addEllipse (-5.5f, -5.5f, 11.0f, 11.0f);
            s.addEllipse (-2.5f, -2.5f, 5.0f, 5.0f);
            break;
        case handToolIcon:
            s = openHand();
            break;
        case selectionToolIcon:
            s = cornerMarks();
            break;
        case zoomToolIcon:
        {
            juce::Path magnifier;
            magnifier.addEllipse (1.7f, 1.7f, 11.6f, 11.6f);
            magnifier.startNewSubPath (11.8f, 11.8f);
            magnifier.lineTo (16.7f, 16.7f);
            // Measured with the handle included, so the bounds run from 1.7 to 16.7 and the centre
            // is 9.2. The dot must move by the same offset to stay in the lens: the lens centre
            // 7.5 ends up at -1.7.
            const auto centre = magnifier.getBounds().getCentre();
            magnifier.applyTransform (juce::AffineTransform::translation (-centre.x, -centre.y));
            s = magnifier;
            shapes.filled.addEllipse (
                juce::Rectangle<float> (2.6f, 2.6f).withCentre ({ 7.5f - centre.x, 7.5f - centre.y }));
            break;
        }
        // An unlisted number leaves both paths empty, and nothing is drawn.
        default:
            break;
    }
    return shapes;
}

void paintPanelIcon (juce::Graphics& g, int icon, juce::Colour colour, bool on, bool highlighted,
                     bool enabled, const juce::PathStrokeType& stroke)
{
    const auto t = on ? 3.2f : 1.4f;
    // Half the thickness the bar lacks, which keeps its middle in place when it toggles. For the
    // browser panel the bar spans -5.8 to -2.6 when on and -4.9 to -3.5 when off, centred on -4.2
    // both times.
    const auto b = (3.2f - t) * 0.5f;
    juce::Rectangle<float> bar;
    switch (icon)
    {
        case browserPanelIcon:
            bar = { b - 5.8f, -4.8f, t, 9.6f };
            break;
        case keyboardPanelIcon:
            bar = { -5.8f, b + 1.6f, 11.6f, t };
            break;
        default:
            bar = { 5.8f - t - b, -4.8f, t, 9.6f };
            break;
    }

    // While off, the caller's colour is ignored and the shade depends on the enabled and hover
    // flags, with disabled taking precedence over hover.
    const auto shown = on ? colour
                          : palette::dimText.withAlpha (! enabled     ? 0.35f
                                                        : highlighted ? 1.0f
                                                                      : 0.6f);
    juce::Path frame;
    frame.addRoundedRectangle (-8.0f, -7.0f, 16.0f, 14.0f, 3.0f);
    g.setColour (shown);
    g.strokePath (frame, stroke);
    g.fillRoundedRectangle (bar, juce::jmin (t * 0.5f, 1.4f));
}

void paintSignalFlowIcon (juce::Graphics& g, juce::Colour colour)
{
    // Draws the same rising curve twice, 7 units apart; each passes through (0, d), where its two
    // halves meet.
    for (const auto d : { -3.5f, 3.5f })
    {
        juce::Path flow;
        flow.startNewSubPath (-9, 2.4f + d);
        flow.lineTo (-5.5f, 2.4f + d);
        flow.cubicTo (-2.5f, 2.4f + d, -1.7f, 1.4f + d, 0, d);
        flow.cubicTo (1.7f, -1.4f + d, 2.5f, -2.4f + d, 5.5f, -2.4f + d);
        flow.lineTo (9, -2.4f + d);
        g.setColour (torvel::withAlphaScaled (colour, 0.55f));
        g.strokePath (
            flow, juce::PathStrokeType (2.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        // The dots follow the fainter line so that they cover it at full strength; their centres
        // lie on the curve.
        g.setColour (colour);
        for (const auto& dot : { juce::Point<float> (-6, d + 2.4f), juce::Point<float> (0, d),
                                 juce::Point<float> (6, d - 2.4f) })
            g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (dot));
    }
}

void paintCableLockIcon (juce::Graphics& g, juce::Colour colour, bool locked,
                         const juce::PathStrokeType& stroke)
{
    juce::Path stroked;
    stroked.startNewSubPath (-7, 2);
    stroked.lineTo (-7, 4);
    stroked.cubicTo (-7, 10.5f, 4, 10.5f, 4, 4);
    stroked.startNewSubPath (-7, -3.5f);
    stroked.lineTo (-7, -7);
    stroked.addRoundedRectangle (-0.5f, -2.0f, 10.0f, 7.0f, 1.6f);
    stroked.startNewSubPath (2, -2);
    stroked.lineTo (2, -5.5f);
    stroked.cubicTo (2, -9.8f, 7.5f, -9.8f, 7.5f, -5.5f);
    // Continues the shackle, so it has to follow directly on the curve above. The right leg then
    // reaches the lock body's top edge at y = -2; unlocked, it ends in the air at -5.5.
    if (locked)
        stroked.lineTo (7.5f, -2);

    g.setColour (colour);
    g.strokePath (stroked, stroke);
    // This filled body bridges the gap between the two stroked cable parts, which stop at y = -3.5
    // and start again at y = 2.
    g.fillRoundedRectangle (-9.5f, -3.5f, 5.0f, 6.0f, 1.3f);
    g.fillEllipse (-8.25f, -10.25f, 2.5f, 2.5f);
    g.fillEllipse (3.5f, 0.4f, 2.0f, 2.0f);
}
} // namespace

void paintWorkspaceIcon (juce::Graphics& g, int icon, juce::Rectangle<float> area, juce::Colour colour,
                         bool toggledOn, bool highlighted, bool enabled)
{
    // Restores the caller's transform and colour on return.
    const juce::Graphics::ScopedSaveState saved (g);
    const auto centre = area.getCentre();
    // Scaling comes before the move, so the icon grows around its own centre. Only the height sets
    // the scale: a narrow area does not shrink the icon.
    g.addTransform (juce::AffineTransform::scale (area.getHeight() / grid).translated (centre));
    const juce::PathStrokeType stroke (strokeWidthOf (icon), juce::PathStrokeType::curved,
                                       juce::PathStrokeType::rounded);

    switch (icon)
    {
        case browserPanelIcon:
        case keyboardPanelIcon:
        case macroPanelIcon:
            paintPanelIcon (g, icon, colour, toggledOn, highlighted, enabled, stroke);
            break;
        case signalFlowIcon:
            paintSignalFlowIcon (g, colour);
            break;
        case cableLockIcon:
            paintCableLockIcon (g, colour, toggledOn, stroke);
            break;
        default:
        {
            const auto shapes = plainIcon (icon);
            g.setColour (colour);
            g.strokePath (shapes.stroked, stroke);
            if (! shapes.filled.isEmpty())
                g.fillPath (shapes.filled);
            break;
        }
    }
}

WorkspaceIconButton::WorkspaceIconButton (const juce::String& buttonText, int iconNumber, bool inset)
    : juce::Button (buttonText)
    , icon (iconNumber)
    , insetBackground (inset)
{
    setTitleAndTooltip (buttonText);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

void WorkspaceIconButton::setTitleAndTooltip (const juce::String& shown)
{
    setTitle (shown);
    setTooltip (shown);
}

void WorkspaceIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // Stays false for the panel icons even when they are toggled on, so they get no toggled
    // background.
    const auto toggledLook = showsToggleState (icon) && getToggleState();

    if (highlighted || down || toggledLook)
    {
        // The toggled fill wins over hover and press, which brighten only the resting fill.
        const auto fill = toggledLook ? palette::toggleOn.withAlpha (toggledBackgroundAlpha)
                                      : palette::iconButtonRest.brighter (down ? 0.1f : 0.06f);
        // At 28 by 28 the inset background starts at 2.5 and measures 23; the lower bound of 0
        // covers buttons smaller than their margins.
        const auto i = insetBackground ? 2.0f : 0.0f;
        g.setColour (fill);
        g.fillRoundedRectangle (i + 0.5f, i + 0.5f, juce::jmax (w - 1.0f - 2.0f * i, 0.0f),
                                juce::jmax (h - 1.0f - 2.0f * i, 0.0f), 4.0f);
    }

    auto colour = toggledLook ? palette::toggleOn : highlighted ? palette::brightText : palette::dimText;
    if (! isEnabled())
        colour = torvel::withAlphaScaled (colour, 0.35f);
    // Passes the real toggle state rather than toggledLook, because the panel icons need it for
    // their bar.
    paintWorkspaceIcon (g, icon, getLocalBounds().toFloat(), colour, getToggleState(), highlighted,
                        isEnabled());
}
} // namespace nodewharf::ui
