/*
 * Builds the menu icons as line drawings on a 16 x 16 grid and wraps each in a drawable that
 * paints in the colour already set on the graphics context. `makeIconPath` asks `sketchIcon` for
 * the path of an icon number and fixes the stroke; JUCE then derives the stroke's outline, which
 * `MenuDrawable::paint` fills. An icon is one path with one stroke, so nothing in it can hide
 * anything else: shapes that should look covered are left open where the front shape lies.
 * Padlocks and logic gates have helpers of their own because several icons share their parts.
 */
#include "kit/painting/MenuIcons.h"

namespace nodewharf::ui
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float iconStroke = 1.4f;

/** The table's notation on the 16 x 16 grid, so each icon reads as its row. */
struct Sketch
{
    // Pieces collect here in call order and each call returns the sketch itself, so a whole icon
    // can be one chain.
    juce::Path path;

    Sketch& ellipse (float x, float y, float w, float h)
    {
        path.addEllipse (x, y, w, h);
        return *this;
    }
    Sketch& rounded (float x, float y, float w, float h, float corner)
    {
        path.addRoundedRectangle (x, y, w, h, corner);
        return *this;
    }
    Sketch& move (float x, float y)
    {
        path.startNewSubPath (x, y);
        return *this;
    }
    // Continues from the last point, so a `move` comes first after a closed shape such as an
    // ellipse or a rounded box.
    Sketch& line (float x, float y)
    {
        path.lineTo (x, y);
        return *this;
    }
    Sketch& quad (float cx, float cy, float x, float y)
    {
        path.quadraticTo (cx, cy, x, y);
        return *this;
    }
    Sketch& cubic (float x1, float y1, float x2, float y2, float x, float y)
    {
        path.cubicTo (x1, y1, x2, y2, x, y);
        return *this;
    }
    Sketch& close()
    {
        path.closeSubPath();
        return *this;
    }
    /** Angles in radians clockwise from straight up; starts a new piece. */
    Sketch& arc (float cx, float cy, float r, float from, float to)
    {
        // The final `true` starts a new piece; without it a line would join the previous piece to
        // the arc. The arc's end stays open, so a following `line` carries on from there.
        path.addCentredArc (cx, cy, r, r, 0.0f, from, to, true);
        return *this;
    }
};

// The shackle rises from the body's top edge at (5, 7), peaks at y = 1 and comes down to (11, 4).
// Only the closed lock gets the last stretch to the body at y = 7; the open one stops 3 units
// above it.
void sketchLock (Sketch& s, bool closed)
{
    s.rounded (3, 7, 10, 8, 1.5f).move (5, 7).line (5, 4).cubic (5, 0, 11, 0, 11, 4);
    if (closed)
        s.line (11, 7);
    s.move (8, 10).line (8, 12);
}

// Expects one of the seven gate icons: any other value would be drawn with the body of an OR gate.
void sketchGate (Sketch& s, Icon gate)
{
    const auto inverted = gate == notGate || gate == nandGate || gate == norGate || gate == xnorGate;
    // An inverted gate has a shorter body, to make room for the circle at its output: 11 + 2.8 =
    // 13.8, which still leaves a piece of output line before x = 15.
    const auto r = inverted ? 11.0f : 13.0f;

    s.move (4.5f, 3);
    if (gate == notGate)
        s.line (r, 8).line (4.5f, 13);
    else if (gate == andGate || gate == nandGate)
        s.line (r - 4.5f, 3)
            .cubic (r - 1.6f, 3, r, 5.1f, r, 8)
            .cubic (r, 10.9f, r - 1.6f, 13, r - 4.5f, 13)
            .line (4.5f, 13);
    else
        s.quad (r - 3.5f, 3, r, 8).quad (r - 3.5f, 13, 4.5f, 13).quad (7.5f, 8, 4.5f, 3);
    // Draws the straight back edge of the NOT and AND bodies. The OR body is already back at its
    // start, so there it only turns two loose ends into a joint.
    s.close();

    const auto exclusive = gate == xorGate || gate == xnorGate;
    if (exclusive)
        s.move (2, 3).quad (5, 8, 2, 13);

    if (gate == notGate)
        s.move (1, 8).line (4.5f, 8);
    else
    {
        // The inputs must stop on the back edge, which is curved for the OR family. At y = 6 and y
        // = 10 that curve lies at 4.5 + 6 x 0.3 x 0.7 = 5.76, hence 5.75; the extra curve of the
        // exclusive gates starts at 2 and gives 3.26, hence 3.25. Changing either curve means
        // working these out again.
        const auto inputEnd = gate == andGate || gate == nandGate ? 4.5f : exclusive ? 3.25f : 5.75f;
        s.move (1, 6).line (inputEnd, 6).move (1, 10).line (inputEnd, 10);
    }

    if (inverted)
        s.ellipse (r, 6.6f, 2.8f, 2.8f);
    // Starts at the circle's right edge (13.8) or, without a circle, at the tip of the body (13).
    s.move (inverted ? r + 2.8f : r, 8).line (15, 8);
}

juce::Path sketchIcon (int icon)
{
    Sketch s;
    switch (icon)
    {
        case patchHelp:
            // The last piece is only 0.2 long; the rounded stroke ends turn it into the dot of the
            // question mark.
            s.ellipse (1, 1, 14, 14)
                .move (5.8f, 6)
                .cubic (6, 3.4f, 10.4f, 3.4f, 10.4f, 6)
                .cubic (10.4f, 7.8f, 8, 7.8f, 8, 9.5f)
                .move (8, 11.7f)
                .line (8, 11.9f);
            break;
        case minimize:
            s.rounded (1, 2, 14, 12, 2).move (5, 10).line (11, 10);
            break;
        case expand:
            // The rear window is an open line that ends 2 units short of the front one on both
            // sides, so it looks covered.
            s.rounded (1, 5, 10, 10, 1.5f).move (5, 3).line (5, 1).line (15, 1).line (15, 11).line (13, 11);
            break;
        case power:
            // The angles mirror each other, 5.633185 being 2 pi - 0.65, so the gap is centred at
            // the top where the vertical line passes.
            s.arc (8, 9, 6, 0.65f, 5.633185f).move (8, 1).line (8, 8);
            break;
        case cut:
            s.ellipse (1, 10, 5, 5)
                .ellipse (10, 10, 5, 5)
                .move (5, 11)
                .line (13, 1)
                .move (11, 11)
                .line (3, 1);
            break;
        case copy:
        case duplicate:
            s.rounded (1, 1, 10, 10, 1.5f).rounded (5, 5, 10, 10, 1.5f);
            break;
        case paste:
            s.rounded (2, 3, 12, 12, 1.5f)
                .rounded (5, 1, 6, 4, 1)
                .move (5, 8)
                .line (11, 8)
                .move (5, 11)
                .line (11, 11);
            break;
        case filteredDownsampling:
            s.move (1, 4).line (7, 4).quad (10, 4, 11, 8).line (14, 14);
            break;
        case voiceModeAuto:
            // The arc runs clockwise from the right to straight up and ends at (8, 2); the line
            // continues it to the arrow's tip.
            s.arc (8, 8, 6, pi / 2, 2 * pi).line (12, 2).move (9, 0).line (12, 2).line (9, 5);
            break;
        case voiceModeMono:
            s.ellipse (5, 5, 6, 6).move (0, 8).line (3, 8).move (13, 8).line (16, 8);
            break;
        case remove:
            s.move (3, 6)
                .line (3.8f, 14)
                .quad (3.9f, 15, 5, 15)
                .line (11, 15)
                .quad (12.1f, 15, 12.2f, 14)
                .line (13, 6)
                .move (2, 4)
                .line (14, 4)
                .move (6, 4)
                .line (6, 1)
                .line (10, 1)
                .line (10, 4);
            break;
        case toFront:
            s.rounded (1, 1, 9, 9, 1).rounded (6, 6, 9, 9, 1).move (3, 4).line (3, 8).move (5, 3).line (8, 3);
            break;
        case toBack:
            s.rounded (1, 1, 9, 9, 1).rounded (6, 6, 9, 9, 1).move (8, 12).line (12, 12);
            break;
        case voiceModePoly:
            // The loop has no braces and covers just the next statement: three branches from (4,
            // 8), the right edge of the circle that is added once afterwards.
            for (const auto c : { 2.0f, 8.0f, 14.0f })
                s.ellipse (11, c - 1.5f, 3, 3).move (4, 8).line (7, c).line (9, c);
            s.ellipse (0, 6, 4, 4);
            break;
        case group:
            s.rounded (3, 5, 4, 6, 0.8f).rounded (9, 5, 4, 6, 0.8f).rounded (0, 1, 16, 14, 2);
            break;
        case ungroup:
            s.rounded (3, 5, 4, 6, 0.8f)
                .rounded (9, 5, 4, 6, 0.8f)
                .move (3, 1)
                .line (0, 1)
                .line (0, 4)
                .move (13, 15)
                .line (16, 15)
                .line (16, 12);
            break;
        case rename:
            // Both ends of the short line lie on the long edges of the pencil (x + y is 13 and
            // 19), so it crosses the body exactly.
            s.move (2, 11).line (11, 2).line (14, 5).line (5, 14).line (1, 15).close().move (9, 4).line (12,
                                                                                                         7);
            break;
        case lock:
            sketchLock (s, true);
            break;
        case unlock:
            sketchLock (s, false);
            break;
        case midiLearn:
        {
            s.ellipse (1, 1, 14, 14);
            const juce::Point<float> dots[] = { { 4, 8 }, { 5, 5 }, { 8, 4 }, { 11, 5 }, { 12, 8 } };
            // The radius of 0.65 is less than half the stroke width, so the stroke covers the
            // middle and the dots look solid.
            for (const auto dot : dots)
                s.ellipse (dot.x - 0.65f, dot.y - 0.65f, 1.3f, 1.3f);
            s.move (6, 14).line (6, 12).line (10, 12).line (10, 14);
            break;
        }
        case assignToMacro:
            // Gives x = 3, 8, 13 with thumbs at y = 5, 10, 5. Each track is drawn in two parts
            // that stop at the thumb's edges, k - 2 and k + 2, as a full line would show through
            // the thumb.
            for (int i = 0; i < 3; ++i)
            {
                const auto x = 3.0f + 5.0f * (float) i;
                const auto k = i == 1 ? 10.0f : 5.0f;
                s.move (x, 1).line (x, k - 2).rounded (x - 2, k - 2, 4, 4, 0.7f).move (x, k + 2).line (x, 15);
            }
            break;
        case colourPalette:
            s.ellipse (1, 1, 14, 14)
                .ellipse (4, 4, 2, 2)
                .ellipse (10, 4, 2, 2)
                .ellipse (4, 9, 2, 2)
                .ellipse (10, 9, 2, 2);
            break;
        case knobStyle:
            s.arc (8, 8, 6, -3 * pi / 4, 3 * pi / 4).move (8, 8).line (11, 4);
            break;
        case label:
            s.rounded (1, 2, 14, 12, 1.5f).move (5, 5).line (11, 5).move (8, 5).line (8, 11);
            break;
        case valueBox:
            s.rounded (1, 3, 14, 10, 2)
                .move (4, 8)
                .line (7, 8)
                .move (10, 6)
                .line (12, 6)
                .line (12, 10)
                .line (10, 10);
            break;
        case controlSize:
            s.rounded (1, 9, 6, 6, 1).move (8, 8).line (15, 1).move (10, 1).line (15, 1).line (15, 6);
            break;
        case connection:
            // The diagonal runs from edge to edge of the rings: 3.5 + 2.5 x 0.707 = 5.27 and 12.5
            // - 1.77 = 10.73, rounded to quarters.
            s.ellipse (1, 1, 5, 5)
                .ellipse (10, 10, 5, 5)
                .move (5.25f, 5.25f)
                .line (10.75f, 10.75f)
                .move (10.75f, 7.5f)
                .line (10.75f, 10.75f)
                .line (7.5f, 10.75f);
            break;
        case times:
            s.move (4, 4).line (12, 12).move (12, 4).line (4, 12);
            break;
        case plus:
            s.move (3, 8).line (13, 8).move (8, 3).line (8, 13);
            break;
        case minus:
            s.move (3, 8).line (13, 8);
            break;
        case divide:
            s.move (3, 8).line (13, 8).ellipse (7.5f, 3.5f, 1, 1).ellipse (7.5f, 11.5f, 1, 1);
            break;
        case lessThan:
            s.move (12, 4).line (4, 8).line (12, 12);
            break;
        case greaterThan:
            s.move (4, 4).line (12, 8).line (4, 12);
            break;
        case andGate:
        case orGate:
        case xorGate:
        case notGate:
        case nandGate:
        case norGate:
        case xnorGate:
            sketchGate (s, (Icon) icon);
            break;
        case rearrange:
            s.rounded (1, 1, 6, 6, 1).rounded (10, 1, 5, 6, 1).rounded (1, 10, 14, 5, 1);
            break;
        case save:
            s.move (3, 1)
                .line (11, 1)
                .line (15, 5)
                .line (15, 13)
                .quad (15, 15, 13, 15)
                .line (3, 15)
                .quad (1, 15, 1, 13)
                .line (1, 3)
                .quad (1, 1, 3, 1)
                .close()
                .move (4, 1)
                .line (4, 6)
                .line (10, 6)
                .line (10, 1)
                .move (4, 15)
                .line (4, 10)
                .line (12, 10)
                .line (12, 15);
            break;
        default:
            break;
    }
    return s.path;
}
} // namespace

void MenuDrawable::paint (juce::Graphics& g)
{
    // Moves the context to the drawable's own origin first. `strokePath` is already the outline of
    // the stroke, so it is filled, not stroked again.
    transformContextToCorrectOrigin (g);
    g.fillPath (strokePath);
}

std::unique_ptr<juce::Drawable> MenuDrawable::createCopy() const
{
    // Has to return this class: a copy made as a plain `DrawablePath` would paint with its own
    // black stroke instead of the context's colour. JUCE copies an item's image this way when it
    // copies the menu item.
    return std::make_unique<MenuDrawable> (*this);
}

std::unique_ptr<MenuDrawable> makeIconPath (int icon)
{
    auto drawable = std::make_unique<MenuDrawable>();
    drawable->setFill (juce::Colours::transparentBlack);
    // Any opaque stroke colour: it makes the stroke count in the drawable's bounds, and paint ignores it.
    drawable->setStrokeFill (juce::Colours::black);
    drawable->setStrokeType (
        juce::PathStrokeType (iconStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // Set after the stroke type, so the outline is worked out from the final path and stroke
    // together.
    drawable->setPath (sketchIcon (icon));
    return drawable;
}

// Each call builds a new drawable that its item owns, so no icon is shared between items.
void addIconMenuItem (juce::PopupMenu& menu, const juce::String& text, int icon, std::function<void()> action,
                      bool enabled, bool ticked)
{
    juce::PopupMenu::Item item (text);
    item.image = makeIconPath (icon);
    item.action = std::move (action);
    item.isEnabled = enabled;
    item.isTicked = ticked;
    menu.addItem (std::move (item));
}
} // namespace nodewharf::ui
