/*
 * Draws the buttons with which a face offers a few fixed choices, and the tempo-sync button. The
 * segment painters follow one order: find the rectangle, round its outer corners, lay down the
 * shared background, then stroke the glyph on top. paintChoiceSegments gets its rectangle from the
 * choice-segment model, while paintSegmentedSelector halves its control's bounds and places glyph
 * and label by the rectangle that paintSelectorSegment returns. Nothing is kept between calls:
 * what is lit, dimmed or shaded follows from the module record and the hover and press flags
 * passed in.
 */
#include "faces/ChoiceSegmentPainters.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "catalogue/entries/SourceIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "dsp/Rounding.h"
#include "faces/FaceDrawingKit.h"
#include "faces/FacePalette.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/WavePaths.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

using namespace ui::facePalette::choiceSegmentPainters;
const juce::Colour& textColour = ui::palette::brightText;
const juce::Colour& mutedText = ui::palette::dimText;
const juce::Colour& disabledColour = ui::palette::disabledText;

constexpr float segmentCorner = 6.0f, outlineWidth = 1.2f, glyphWidth = 1.8f;
// Alpha bytes out of 255, so about 0.12 and 0.30. The byte type matters, because Colour::withAlpha
// also has a float form that reads its argument as 0 to 1.
constexpr juce::uint8 pressedShade = 31, bypassedGlyph = 76;

// Expects a kind that has a catalogue entry, since the colour is read straight through the
// returned pointer.
juce::Colour accentOf (const ModuleRecord& module)
{
    return juce::Colour (findModuleDescriptor (module.kind)->colour);
}

// Curved joints and rounded ends let an arrow's shaft and head, which are separate sub-paths,
// merge at the tip without a notch.
juce::PathStrokeType glyphStroke()
{
    return { glyphWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

/** A rectangle with the corners of its chosen sides rounded. */
juce::Path roundedOn (Rect r, bool topLeft, bool topRight, bool bottomLeft, bool bottomRight)
{
    juce::Path p;
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), segmentCorner, segmentCorner,
                           topLeft, topRight, bottomLeft, bottomRight);
    return p;
}

/** The background every segment shares: the fill, the outline and the pressed shade. */
void paintSegmentShape (juce::Graphics& g, const juce::Path& shape, juce::Colour accent, bool enabled,
                        bool selected, bool hovered, bool pressed, juce::PathStrokeType outline)
{
    // Selection outranks hover: hovering only lifts the fill of an enabled, unselected segment,
    // from 0.025 to 0.08. In a bypassed module the selected segment keeps a faint accent fill, so
    // the choice can still be read.
    if (selected)
        g.setColour (accent.withAlpha (enabled ? 0.3f : 0.08f));
    else
        g.setColour (textColour.withAlpha (enabled && hovered ? 0.08f : 0.025f));
    g.fillPath (shape);
    g.setColour ((selected ? accent : mutedText).withAlpha (! enabled ? 0.2f : (selected ? 0.95f : 0.4f)));
    g.strokePath (shape, outline);
    // The shade covers fill and outline together. Callers stroke the glyph after this function
    // returns, so a press does not darken the glyph.
    if (enabled && pressed)
    {
        g.setColour (juce::Colours::black.withAlpha (pressedShade));
        g.fillPath (shape);
    }
}

// The highest option index, which tells paintChoiceSegments where the closing rounded corners go,
// so it has to agree with the number of segments that the bounds model lays out. The arpeggiator
// runs from 0 to 3, the comb resonator from 0 to 1, and a kind not named here from 0 to 2.
int lastOption (Kind k)
{
    if (k == kind::combResonator || k == kind::envelopeFollower || k == kind::ringModulator)
        return 1;
    return k == kind::arpeggiator ? 3 : 2;
}

// Appends the points as one open sub-path. Starting a new sub-path at the first point keeps the
// line from being joined to whatever the path already holds; an empty list adds nothing.
void addPolyline (juce::Path& path, std::initializer_list<juce::Point<float>> points)
{
    auto first = true;
    for (const auto& p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
}

// Traces seven points, 5 apart, from cx - 15 to cx + 15, using one row of vertical offsets per
// option. Positive offsets lie below the centre, as y grows downwards. An option outside 0 to 2
// takes the nearest row.
void addMotionGlyph (juce::Path& path, float cx, float cy, int option)
{
    static const float offsets[3][7] = { { -3, -3, 7, 7, -7, -7, 2 },
                                         { 5, 1, 3, -2, -5, -1, -4 },
                                         { 7, 7, -7, -7, 7, 7, -7 } };
    const auto& t = offsets[std::clamp (option, 0, 2)];
    const auto x = [cx] (int i) { return cx - 15.0f + 5.0f * (float) i; };
    path.startNewSubPath (x (0), cy + t[0]);
    for (int i = 1; i < 7; ++i)
    {
        // Jump and Binary step; Walk glides.
        if (option != 1)
            path.lineTo (x (i), cy + t[i - 1]);
        path.lineTo (x (i), cy + t[i]);
    }
}

void addArpeggioGlyph (juce::Path& path, float cx, float cy, int option)
{
    switch (option)
    {
        case 0:
            addVerticalArrow (path, cx, cy, true);
            break;
        case 1:
            addVerticalArrow (path, cx - 6.0f, cy, true);
            addVerticalArrow (path, cx + 6.0f, cy, false);
            break;
        case 2:
            addVerticalArrow (path, cx, cy, false);
            break;
        default:
            // Two mirrored S-curves that cross exactly at (cx, cy), one falling from the upper
            // left and one rising from the lower left. The loop below puts an arrowhead on the
            // right end of both, at cy - 6 and cy + 6.
            path.startNewSubPath (cx - 11.0f, cy - 6.0f);
            path.cubicTo (cx - 2.0f, cy - 6.0f, cx + 2.0f, cy + 6.0f, cx + 11.0f, cy + 6.0f);
            path.startNewSubPath (cx - 11.0f, cy + 6.0f);
            path.cubicTo (cx - 2.0f, cy + 6.0f, cx + 2.0f, cy - 6.0f, cx + 11.0f, cy - 6.0f);
            for (const auto y : { cy - 6.0f, cy + 6.0f })
                addPolyline (path, { { cx + 7.0f, y - 3.0f }, { cx + 11.0f, y }, { cx + 7.0f, y + 3.0f } });
            break;
    }
}

// Builds the glyph around (cx, cy) in the same units as the segment and leaves stroking and colour
// to the caller. The option selects the drawing within a kind; the default case serves the kinds
// whose choice is a playing direction.
juce::Path glyphFor (Kind k, int option, float cx, float cy)
{
    juce::Path path;
    switch (k)
    {
        case kind::combResonator:
            // The horizontal bar is common to both options; option 0 adds the upright and so shows
            // a plus, the other a minus.
            addPolyline (path, { { cx - 7.0f, cy }, { cx + 7.0f, cy } });
            if (option == 0)
                addPolyline (path, { { cx, cy - 7.0f }, { cx, cy + 7.0f } });
            break;
        case kind::random:
            addMotionGlyph (path, cx, cy, option);
            break;
        case kind::ringModulator:
            // The option is handed on as the wave shape, so the glyph comes from the shared wave
            // builder, fitted into a box 28 by 16 around the centre.
            path = buildLfoWavePath ({ cx - 14.0f, cy - 8.0f, 28.0f, 16.0f }, option, 1, 0.5f, 0.0f, 1.0f,
                                     0.42f, 0.0f, 1.0f);
            break;
        case kind::envelopeFollower:
            if (option == 0)
            {
                addPolyline (path, { { cx - 12.0f, cy + 6.0f },
                                     { cx - 5.0f, cy + 6.0f },
                                     { cx, cy - 8.0f },
                                     { cx + 5.0f, cy + 6.0f },
                                     { cx + 12.0f, cy + 6.0f } });
            }
            else
            {
                // Three cubics swing between cy + 6 and cy - 6, each 8 wide. Their control points
                // sit level with the end points, so the tangents are horizontal at the joins and
                // the wave has no corners. The straight line adds its centre axis.
                path.startNewSubPath (cx - 12.0f, cy + 6.0f);
                path.cubicTo (cx - 8.0f, cy + 6.0f, cx - 8.0f, cy - 6.0f, cx - 4.0f, cy - 6.0f);
                path.cubicTo (cx, cy - 6.0f, cx, cy + 6.0f, cx + 4.0f, cy + 6.0f);
                path.cubicTo (cx + 8.0f, cy + 6.0f, cx + 8.0f, cy - 6.0f, cx + 12.0f, cy - 6.0f);
                addPolyline (path, { { cx - 12.0f, cy }, { cx + 12.0f, cy } });
            }
            break;
        case kind::arpeggiator:
            addArpeggioGlyph (path, cx, cy, option);
            break;
        default:
            // Forward, Reverse, Pendulum.
            if (option == 2)
            {
                addHorizontalArrow (path, cx, cy - 5.0f, true);
                addHorizontalArrow (path, cx, cy + 5.0f, false);
            }
            else
            {
                addHorizontalArrow (path, cx, cy, option == 0);
            }
            break;
    }
    return path;
}
} // namespace

// At most one parameter per kind qualifies. A kind added here also needs its option count in
// lastOption and its drawing in glyphFor, otherwise it falls through to three options and
// direction arrows.
bool hasGlyphSegments (Kind k, int n)
{
    // clang-format off
    switch (k)
    {
        case kind::stepSequencer:    return n == stepSequencerModule::direction;
        case kind::patternBuilder:   return n == patternBuilderModule::direction;
        case kind::sequentialSwitch: return n == sequentialSwitchModule::direction;
        case kind::arpeggiator:      return n == arpeggiatorModule::direction;
        case kind::combResonator:    return n == combResonatorModule::polarity;
        case kind::envelopeFollower: return n == envelopeFollowerModule::mode;
        case kind::ringModulator:    return n == ringModulatorModule::shape;
        case kind::random:           return n == randomModule::motion;
        default:                     return false;
    }
    // clang-format on
}

void addHorizontalArrow (juce::Path& path, float cx, float y, bool right)
{
    // The sign mirrors shaft and head together. Pointing left, the shaft runs from cx + 10 to cx -
    // 10 and the head's barbs start at cx - 6.
    const auto s = right ? 1.0f : -1.0f;
    addPolyline (path, { { cx - 10.0f * s, y }, { cx + 10.0f * s, y } });
    addPolyline (path, { { cx + 6.0f * s, y - 4.0f }, { cx + 10.0f * s, y }, { cx + 6.0f * s, y + 4.0f } });
}

void addVerticalArrow (juce::Path& path, float x, float cy, bool up)
{
    // Up is the negative sign because y grows downwards: the tip lands at cy - 8 and the barbs at
    // cy - 4.
    const auto s = up ? -1.0f : 1.0f;
    addPolyline (path, { { x, cy - 8.0f * s }, { x, cy + 8.0f * s } });
    addPolyline (path, { { x - 4.0f, cy + 4.0f * s }, { x, cy + 8.0f * s }, { x + 4.0f, cy + 4.0f * s } });
}

void paintChoiceSegments (juce::Graphics& g, const ModuleRecord& module, int param, int option, bool hovered,
                          bool pressed)
{
    const auto k = module.kind;
    const int last = lastOption (k);
    const bool row = k == kind::sequentialSwitch;
    // The channel count only serves the bounds lookup: the inputs added by the user on top of the
    // kind's base number, which for the Sequential Switch is its own minimum.
    const int channels = module.extraInputs + (row ? sequentialSwitchModule::minInputs : 2);
    const auto s = getChoiceSegmentBounds (k, param, option, channels);
    const bool first = option == 0, end = option == last;
    Rect r;
    juce::Path shape;
    if (row)
    {
        // Half a unit comes off each side, so neighbours in a row stand one unit apart and the
        // outline is not drawn on the segment's very edge. The clamps keep a tiny segment from
        // getting a negative size.
        r = { s.getX() + 0.5f, s.getY() + 0.5f, std::max (s.getWidth() - 1.0f, 0.0f),
              std::max (s.getHeight() - 1.0f, 0.0f) };
        shape = roundedOn (r, first, end, first, end);
    }
    else
    {
        // In a column only the first and last segments are shortened. With segments 20 high those
        // two become 19 high, while a middle one keeps its 20 and meets its neighbours.
        const auto inset = first || end ? 0.5f : 0.0f;
        r = { s.getX() + 0.5f, s.getY() + inset, std::max (s.getWidth() - 1.0f, 0.0f),
              std::max (s.getHeight() - 2.0f * inset, 0.0f) };
        shape = roundedOn (r, first, first, end, end);
    }
    // The parameter is stored as a float, so it is rounded before the comparison: 1.6 lights
    // option 2. A value that rounds to no existing option lights none.
    const bool selected = option == roundedValue (module.values[(size_t) param]);
    const bool enabled = ! module.bypassed;
    const auto accent = accentOf (module);
    paintSegmentShape (g, shape, accent, enabled, selected, hovered, pressed,
                       juce::PathStrokeType (outlineWidth));

    // The cast gives both branches the byte type; a plain 255 would make the result an int, which
    // fits neither form of withAlpha better than the other.
    g.setColour ((selected ? accent.brighter (0.15f) : textColour)
                     .withAlpha (enabled ? (juce::uint8) 255 : bypassedGlyph));
    g.strokePath (glyphFor (k, option, r.getCentreX(), r.getCentreY()), glyphStroke());
}

Rect paintSelectorSegment (juce::Graphics& g, Rect area, bool first, juce::Colour accent, bool enabled,
                           bool selected, bool hovered, bool pressed)
{
    // Only the outer side is inset, so the two halves meet at the shared edge. For cells 100 wide
    // starting at 0, the first covers 0.5 to 100 and the second 100 to 199.5. In a cell narrower
    // than 0.5 the ends would swap, which the min and max below turn into zero width.
    const auto l = first ? area.getX() + 0.5f : area.getX();
    const auto q = first ? area.getRight() : area.getRight() - 0.5f;
    const Rect r (std::min (l, q), area.getY() + 0.5f, std::max (q - l, 0.0f),
                  std::max (area.getHeight() - 1.0f, 0.0f));
    paintSegmentShape (g, roundedOn (r, first, ! first, first, ! first), accent, enabled, selected, hovered,
                       pressed, juce::PathStrokeType (outlineWidth));
    return r;
}

void paintSegmentedSelector (juce::Graphics& g, const ModuleRecord& module, int option, bool hovered,
                             bool pressed)
{
    using namespace samplePlayerModule;
    const auto c = getControlInteractionBounds (kind::samplePlayer, mode);
    const Rect cell (c.getX() + (float) option * c.getWidth() / 2.0f, c.getY(), c.getWidth() / 2.0f,
                     c.getHeight());
    const auto accent = accentOf (module);
    const bool selected = option == roundedValue (module.values[mode]);
    const auto r =
        paintSelectorSegment (g, cell, option == 0, accent, ! module.bypassed, selected, hovered, pressed);
    const auto k = (selected ? accent.brighter (0.15f) : textColour)
                       .withAlpha (module.bypassed ? bypassedGlyph : (juce::uint8) 255);
    // The glyph's centre lies 12 below the top and the label starts at 22, so a new glyph should
    // reach less than 10 below its centre.
    const auto cx = r.getX() + r.getWidth() / 2.0f, gy = r.getY() + 12.0f;
    juce::Path glyph;
    if (option == 0)
    {
        // An arrow into a stop.
        addPolyline (glyph, { { cx - 9.0f, gy }, { cx + 4.0f, gy } });
        addPolyline (glyph, { { cx, gy - 4.0f }, { cx + 4.0f, gy }, { cx, gy + 4.0f } });
        addPolyline (glyph, { { cx + 9.0f, gy - 5.5f }, { cx + 9.0f, gy + 5.5f } });
    }
    else
    {
        // A lying figure eight, the left lobe first. Control points on opposite sides of the
        // centre are in line with it, so the stroke passes straight through the crossing.
        glyph.startNewSubPath (cx, gy);
        glyph.cubicTo (cx - 5.0f, gy - 8.0f, cx - 11.0f, gy - 5.0f, cx - 11.0f, gy);
        glyph.cubicTo (cx - 11.0f, gy + 5.0f, cx - 5.0f, gy + 8.0f, cx, gy);
        glyph.cubicTo (cx + 5.0f, gy - 8.0f, cx + 11.0f, gy - 5.0f, cx + 11.0f, gy);
        glyph.cubicTo (cx + 11.0f, gy + 5.0f, cx + 5.0f, gy + 8.0f, cx, gy);
    }
    g.setColour (k);
    g.strokePath (glyph, glyphStroke());
    ui::drawFittedLabel (g, option == 0 ? "Once" : "Loop",
                         { r.getX(), r.getY() + 22.0f, r.getWidth(), 16.0f }, 10.0f / 1.4f, k,
                         juce::Justification::centred, juce::Font::plain);
}

void paintSyncButton (juce::Graphics& g, const ModuleRecord& module, bool hovered, bool pressed)
{
    const int toggle = syncControlIndex (module.kind);
    // A negative index means that the kind has no sync control. The test must come before the cast
    // to size_t below, which would turn -1 into a huge index.
    if (toggle < 0)
        return;
    // Bypass is tested first, so a bypassed module shows the disabled colour even where the kind
    // has an accent of its own.
    const auto accent = module.bypassed
                            ? disabledColour
                            : (module.kind == kind::geigerCounter ? geigerSyncAccent : accentOf (module));
    paintNoteButton (g, getKnobModBadgeBounds (module.kind), accent, module.values[(size_t) toggle] > 0.5f,
                     hovered, pressed, false);
}
} // namespace nodewharf
