/*
 * Paints the displays of three sequencers, a grid of steps, a ring of spread hits and a row of
 * bars, along with the transport controls used beside them. For the grid and ring,
 * clockedStepShown turns the record, snapshot and transport into one step number, with -1 for
 * none, and learnStepOf does the same for note learning. The painters take those numbers as plain
 * arguments and do not read live state themselves. The ring also reports repaint regions, and it
 * derives them from the same step function so that what is refreshed matches what was drawn.
 * Painters skip parts outside the clip region.
 */
#include "faces/SequencerFaces.h"

#include "catalogue/KindTraits.h"
#include "catalogue/ModuleSizes.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/SequencerIndexes.h"
#include "document/RecordHelpers.h"
#include "faces/FaceContext.h"
#include "faces/FacePalette.h"
#include "faces/FaceRepaint.h"
#include "faces/ModulePaintState.h"
#include "faces/PanelPainters.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/SequencerAreas.h"
#include "framework/lookandfeel/TorvelTypefaces.h"
#include "kit/painting/EditorPalette.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;

namespace ink
{
const juce::Colour text = ui::palette::brightText;
const juce::Colour muted = ui::palette::dimText;
const juce::Colour disabled = ui::palette::disabledCross;
const juce::Colour dark = ui::palette::sidePanelBackground;
using namespace ui::facePalette::sequencerFaces;
const juce::Colour valueBox = ui::palette::valueBoxFill;
const juce::Colour white = ui::palette::white;
} // namespace ink

// The grid's 32 steps in 8 columns make 4 rows. Its painter also uses fixed row and column
// distances, so these counts and those distances have to change together.
constexpr int gridSteps = 32, gridColumns = 8, patternSteps = 16;
// The centre lies halfway down the ring's background, which runs from 100 to 452. The note labels
// sit 32 units outside the dots.
constexpr float ringCentreY = 276.0f, ringRadius = 126.0f, innerRingRadius = 103.0f, labelRadius = 158.0f;
constexpr int smallLabelSteps = 25;
// These are the choices of the clock source control; its value is compared with 0.5 to tell them
// apart.
constexpr int freeOption = 0, hostOption = 1;

bool visible (juce::Graphics& g, Rect area)
{
    // The area is widened to whole units before the test, so a part that is just touched by the
    // clip still counts as visible.
    return g.clipRegionIntersects (area.getSmallestIntegerContainer());
}

juce::Colour panelColourOf (const ModuleRecord& module)
{
    const auto* d = getModuleDescriptor (module);
    return d != nullptr ? juce::Colour (d->colour) : ui::palette::unknownModule;
}

// The grid and ring use this one colour for their accents, so bypassing the module greys them in
// one place.
juce::Colour accentOf (const ModuleRecord& module)
{
    return module.bypassed ? ink::disabled : panelColourOf (module);
}

int roundedValue (const ModuleRecord& module, int param)
{
    // Counts round half to even, as the engine reads them.
    return (int) std::nearbyint (module.values[(size_t) param]);
}

juce::String valueText (const ModuleRecord& module, int param)
{
    // An unknown module or a parameter index outside its descriptor gives an empty text. The check
    // has to come before the two array reads.
    const auto* d = getModuleDescriptor (module);
    if (d == nullptr || param < 0 || param >= (int) d->parameters.size())
        return {};
    return d->parameters[(size_t) param].valueToText (module.values[(size_t) param]);
}

/** One line fitted into the integer rectangle around `area`, squeezed to 0.75 at most. */
void drawFitted (juce::Graphics& g, const juce::String& text, Rect area, float height, int style,
                 juce::Colour colour, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (torvel::makeEmbeddedFont (height, style));
    ui::drawFittedTextArranged (g, text, area.getSmallestIntegerContainer(), justification, 1, 0.75f);
}

void drawLearnHint (juce::Graphics& g, Rect area, bool pressHeld, juce::Justification justification)
{
    ui::drawFittedLabel (g, pressHeld ? "PLAY A MIDI NOTE" : "PLAY A MIDI NOTE ON THE ON-SCREEN KEYBOARD",
                         area, 8.0f, ink::muted, justification, juce::Font::plain);
}

// A turn of 0 is the top and turns run clockwise, because y grows downward: 0.25 is the rightmost
// point. Turns above 1 wrap around, and a radius of 0 gives the centre, which callers use to find
// it.
juce::Point<float> onRing (float turn, float radius)
{
    const float theta = juce::MathConstants<float>::twoPi * turn;
    const float centreX = 12.0f + (float) (getModuleBodySize (kind::euclidean).width - 24) / 2.0f;
    return { centreX + radius * std::sin (theta), ringCentreY - radius * std::cos (theta) };
}

// Spreads the hits as evenly as whole steps allow. With 8 steps and 3 hits, j * 3 % 8 is below 3
// for j = 0, 3 and 6; an offset of 1 moves the hits to steps 1, 4 and 7. No hits means no step
// passes, and as many hits as steps means that all pass.
bool isEuclideanHit (int step, int steps, int hits, int offset)
{
    const int b = juce::jlimit (1, 32, steps);
    const int h = juce::jlimit (0, b, hits);
    // The remainder of a negative number is negative in C++, so the length is added and the
    // remainder taken again. Step 0 with offset 1 becomes 7 of 8 and not -1.
    const int j = (((step - offset) % b) + b) % b;
    return (j * h) % b < h;
}
} // namespace

int clockedStepShown (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot,
                      bool transportRunning, uint32_t patchedInputs)
{
    // An id of zero marks a snapshot without live data, and -1 is the value that the painters read
    // as no current step.
    if (module.bypassed || snapshot.moduleId == 0)
        return -1;
    const int run = runControlIndex (module.kind);
    const int host = hostPositionControlIndex (module.kind);
    const bool running = run >= 0 && module.values[(size_t) run] > 0.5f;
    // One reason is enough for the steps to be clocked: the host transport runs, the kind has no
    // host control, the control is set to free, or input 0 is patched. The run control must be on
    // as well. A module that follows a stopped host with nothing in input 0 therefore shows no
    // step.
    const bool clocked =
        transportRunning || host < 0 || module.values[(size_t) host] < 0.5f || ((patchedInputs & 1u) != 0);
    return running && clocked ? snapshot.state : -1;
}

void paintCellOutline (juce::Graphics& g, Rect bounds)
{
    // Moving in by half a unit keeps the 1 unit stroke inside the bounds. The sizes are held at
    // zero for bounds smaller than that.
    const auto r = bounds.reduced (0.5f);
    g.setColour (ink::text.withAlpha ((juce::uint8) 230));
    g.drawRoundedRectangle (r.withSize (std::max (r.getWidth(), 0.0f), std::max (r.getHeight(), 0.0f)), 3.0f,
                            1.0f);
}

void paintPillBackground (juce::Graphics& g, Rect bounds, juce::Colour accent, bool highlighted,
                          float fillMix, float outlineMix)
{
    // The base is the dark panel colour with a trace of accent, and both mixes start from it. A
    // hover adds 0.09 to the fill, so 0.23 becomes 0.32 and the sum stops at 1, and it draws the
    // outline in the full accent.
    const auto base = ink::dark.interpolatedWith (accent, 0.05f);
    g.setColour (base.interpolatedWith (accent, std::min (fillMix + (highlighted ? 0.09f : 0.0f), 1.0f)));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (base.interpolatedWith (accent, highlighted ? 1.0f : outlineMix));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);
}

void paintTransportButton (juce::Graphics& g, Rect bounds, juce::Colour accent, bool enabled, bool running,
                           juce::Point<float> pointer)
{
    if (! visible (g, bounds))
        return;
    // A disabled button ignores the pointer, since the pill is highlighted only when both
    // conditions hold.
    const bool hovered = bounds.contains (pointer);
    const auto k = enabled ? accent : ink::disabled;
    // Lit needs both enabled and running, but the square and the word "Stop" follow running alone.
    // A bypassed module that is set to run therefore shows "Stop" in the disabled colour.
    const bool lit = enabled && running;
    const float fill = lit ? 0.9f : enabled ? 0.23f : 0.12f;
    const float outline = enabled ? 0.72f : 0.45f;
    paintPillBackground (g, bounds, k, hovered && enabled, fill, outline);

    const auto glyph = lit ? ink::dark : k;
    const float w = bounds.getWidth(), h = std::max (bounds.getHeight(), 0.0f);
    // The icon gets at most 17 units and the label the rest between 12 unit margins. For a width
    // of 80 the label starts at 29 and is 39 wide.
    const float iw = std::min (std::max (w - 24.0f, 0.0f), 17.0f);
    const float cx = bounds.getX() + 12.0f + iw / 2.0f, cy = bounds.getY() + h / 2.0f;
    g.setColour (glyph);
    if (running)
        g.fillRoundedRectangle (Rect (11.0f, 11.0f).withCentre ({ cx, cy }), 1.5f);
    else
    {
        juce::Path play;
        play.addTriangle (cx - 4.0f, cy - 6.0f, cx - 4.0f, cy + 6.0f, cx + 6.0f, cy);
        g.fillPath (play);
    }
    ui::drawFittedLabel (g, running ? "Stop" : "Play",
                         { bounds.getX() + 12.0f + iw, bounds.getY(), std::max (w - 24.0f, 0.0f) - iw, h },
                         11.5f, glyph, juce::Justification::centred, juce::Font::bold);
}

// Draws the background only and returns the colour for whatever the caller puts on it: dark on a
// lit button, else the accent or disabled colour. The graphics context keeps the outline's colour,
// so the caller must set the returned one.
juce::Colour paintToggleButton (juce::Graphics& g, Rect bounds, juce::Colour accent, bool enabled, bool on,
                                bool hovered)
{
    const auto k = enabled ? accent : ink::disabled;
    const bool lit = enabled && on;
    if (enabled)
        paintPillBackground (g, bounds, k, hovered, lit ? 0.9f : 0.23f, 0.72f);
    else
        paintPillBackground (g, bounds, k, false, 0.12f, 0.45f);
    return lit ? ink::dark : k;
}

void paintStepSequencerGrid (juce::Graphics& g, const ModuleRecord& module, int currentStep, int learnStep,
                             bool pressHeld)
{
    using namespace stepSequencerModule;
    // The box is the whole grid with a small margin, so an untouched grid costs one test.
    if (! visible (g, { 10.0f, 98.0f, 412.0f, 191.0f }))
        return;
    const auto accent = accentOf (module);
    const int length = roundedValue (module, Param::length);
    // The hint straddles the gap between the third and fourth rows. It is drawn before the cells,
    // whose thin fills then go over its edges.
    if (learnStep >= 0)
        drawLearnHint (g, { 12.0f, 237.0f, 408.0f, 13.0f }, pressHeld, juce::Justification::centredLeft);

    const auto faded = ink::disabled.withAlpha ((juce::uint8) 128);
    for (int i = 0; i < gridSteps; ++i)
    {
        // Steps fill the grid row by row. Index 9 is in column 1 of row 1, so its cell starts at x
        // 63.5 and y 148.
        const float x = 12.0f + 51.5f * (float) (i % gridColumns),
                    y = 100.0f + 48.0f * (float) (i / gridColumns);
        // The tested box is a little larger than the cell to take in the edges of its outline.
        // Skipping cells here means that a small repaint does not format 32 note names.
        if (! g.clipRegionIntersects (Rect::leftTopRightBottom (x - 1.0f, y - 1.0f, x + 48.5f, y + 44.0f)
                                          .getSmallestIntegerContainer()))
            continue;
        // Steps from the length onward are still drawn, only dimmer, so their notes stay readable.
        // The current step outranks both levels.
        const bool current = i == currentStep, inUse = i < length;
        const bool gate = module.values[(size_t) gateParam (i)] > 0.5f;

        g.setColour (accent.withAlpha (current ? 0.22f : inUse ? 0.07f : 0.025f));
        g.fillRoundedRectangle ({ x, y, 47.5f, 43.0f }, 4.0f);
        g.setColour (accent.withAlpha (current ? 0.95f : inUse ? 0.2f : 0.07f));
        g.drawRoundedRectangle ({ x + 0.5f, y + 0.5f, 46.5f, 42.0f }, 4.0f, current ? 1.5f : 1.0f);

        drawFitted (g, juce::String (i + 1), { x + 5.0f, y, 42.5f, 15.0f }, 11.2f, juce::Font::plain,
                    inUse ? ink::muted : faded, juce::Justification::centredLeft);

        // A filled dot is an open gate and a hollow one is a closed gate, so the difference does
        // not rest on brightness alone.
        const Rect dot (x + 35.0f, y + 4.0f, 8.0f, 8.0f);
        g.setColour (accent.withAlpha (inUse ? (gate ? 0.95f : 0.18f) : 0.1f));
        if (gate)
            g.fillEllipse (dot);
        else
            g.drawEllipse (dot, 1.0f);

        const Rect pitch (x + 2.0f, y + 16.0f, 43.5f, 26.0f);
        if (i == learnStep)
            paintCellOutline (g, pitch);
        drawFitted (g, valueText (module, noteParam (i)), pitch, 16.1f, juce::Font::plain,
                    inUse ? (gate ? ink::text : ink::muted) : faded, juce::Justification::centred);
    }
}

// Hits, offset and step position come as arguments because they can be live values that differ
// from the record. The number of steps is read from the record. A current step of -1 leaves out
// the playhead.
void paintEuclideanRing (juce::Graphics& g, const ModuleRecord& module, int currentStep, float stepPosition,
                         int hits, int offset, int learnStep, bool pressHeld)
{
    using namespace euclideanModule;
    const auto accent = accentOf (module);
    const int steps = roundedValue (module, Param::length);
    const float w = (float) getModuleBodySize (kind::euclidean).width;
    if (! visible (g, { 11.0f, 99.0f, w - 22.0f, 354.0f }))
        return;
    g.setColour (ink::ringBackground);
    g.fillRoundedRectangle ({ 12.0f, 100.0f, w - 24.0f, 352.0f }, 6.0f);
    g.setColour (accent.withAlpha (0.12f));
    g.drawRoundedRectangle ({ 12.5f, 100.5f, std::max (w - 25.0f, 0.0f), 351.0f }, 6.0f, 1.0f);

    const auto centre = onRing (0.0f, 0.0f);
    g.setColour (accent.withAlpha (0.17f));
    g.drawEllipse (Rect (2.0f * ringRadius, 2.0f * ringRadius).withCentre (centre), 1.0f);
    g.setColour (accent.withAlpha (0.06f));
    g.drawEllipse (Rect (2.0f * innerRingRadius, 2.0f * innerRingRadius).withCentre (centre), 1.0f);

    // The floor of 1 keeps the divisions below valid when the length is zero, in which case the
    // loop draws no dots.
    const float turns = (float) std::max (steps, 1);
    if (currentStep >= 0)
    {
        // The playhead glides between dots: step 3 of 16 at position 0.5 stands at 3.5 / 16 =
        // 0.219 of a turn. Its line, halo and core go under the dots painted later.
        const auto p = onRing (((float) currentStep + stepPosition) / turns, ringRadius);
        g.setColour (accent.withAlpha (0.12f));
        g.drawLine ({ centre, p }, 1.0f);
        g.fillEllipse (Rect (20.0f, 20.0f).withCentre (p));
        g.setColour (ink::white.withAlpha (0.9f));
        g.fillEllipse (Rect (4.0f, 4.0f).withCentre (p));
    }

    // The label circle is about 993 units around. That leaves 41 units per label for 24 steps but
    // only 31 for 32, so labels of 34 units shrink to 26 from 25 steps on.
    const bool small = steps >= smallLabelSteps;
    for (int i = 0; i < steps; ++i)
    {
        const auto q = onRing ((float) i / turns, ringRadius);
        const auto label = Rect (small ? 26.0f : 34.0f, small ? 16.0f : 20.0f)
                               .withCentre (onRing ((float) i / turns, labelRadius));
        // A step is skipped when both its dot and its label lie outside the clip. The 27 unit
        // square also covers the current step's 23 unit halo and the mark above step 0, which
        // reaches 12 units up.
        if (! visible (g, Rect (27.0f, 27.0f).withCentre (q)) && ! visible (g, label.expanded (1.0f)))
            continue;
        const bool hit = isEuclideanHit (i, steps, hits, offset), current = i == currentStep;
        if (current)
        {
            g.setColour (accent.withAlpha (0.17f));
            g.fillEllipse (Rect (23.0f, 23.0f).withCentre (q));
            g.setColour (accent.withAlpha (0.8f));
            g.drawEllipse (Rect (17.0f, 17.0f).withCentre (q), 1.0f);
        }
        const auto dot = Rect (11.0f, 11.0f).withCentre (q);
        g.setColour (hit ? accent : ink::unlitRingDot);
        g.fillEllipse (dot);
        g.setColour (accent.withAlpha ((juce::uint8) (hit ? 255 : 102)));
        g.drawEllipse (dot, 1.2f);
        // The short mark shows where the cycle begins. It stays at the top when the offset turns
        // the hits.
        if (i == 0)
        {
            g.setColour (accent.withAlpha (0.6f));
            g.drawLine (q.x, q.y - 12.0f, q.x, q.y - 8.0f, 1.5f);
        }
        g.setColour (accent.withAlpha (current ? 0.22f : hit ? 0.08f : 0.025f));
        g.fillRoundedRectangle (label, 3.0f);
        if (i == learnStep)
            paintCellOutline (g, label);
        ui::drawFittedLabel (g, valueText (module, noteParam (i)), label, 9.5f,
                             hit ? ink::text : ink::muted.withAlpha (0.6f), juce::Justification::centred,
                             juce::Font::plain);
    }
    // The hint comes last and is centred on the middle of the ring, so it lies over the playhead's
    // line.
    if (learnStep >= 0)
        drawLearnHint (g, { (w - 24.0f - 220.0f) / 2.0f + 12.0f, 268.0f, 220.0f, 16.0f }, pressHeld,
                       juce::Justification::centred);
}

// Gives the part to repaint when the playhead moves from position a to b within one step. The box
// around both halos and the centre also holds the lines between them, and the extra 2 units cover
// soft edges. The halo size and radius must match those in paintEuclideanRing, or a trace of the
// old playhead would remain. A change of step needs the whole ring, because the dots change too.
Rect getEuclideanPlayheadRepaintBounds (int step, int steps, float a, float b)
{
    const float turns = (float) std::max (steps, 1);
    const auto at = [&] (float t)
    { return Rect (20.0f, 20.0f).withCentre (onRing (((float) step + t) / turns, ringRadius)); };
    const auto centre = onRing (0.0f, 0.0f);
    return at (a).getUnion (at (b)).getUnion (Rect (2.0f, 2.0f).withCentre (centre)).expanded (2.0f);
}

void paintPatternFace (juce::Graphics& g, const ModuleRecord& module, juce::Point<float> pointer)
{
    using namespace patternBuilderModule;
    const auto accent = panelColourOf (module);
    const int length = roundedValue (module, Param::length);
    const auto d = getDisplayBounds (kind::patternBuilder, 2, 4);
    // The column width serves the clip test alone; the positions of the bar, step and footer come
    // from the geometry functions.
    const float cw = std::max (d.getWidth() - 16.0f, 0.0f) / (float) patternSteps;
    for (int c = 0; c < patternSteps; ++c)
    {
        if (! visible (g, { d.getX() + 8.0f + (float) c * cw - 1.0f, d.getY() + 7.0f,
                            std::max (cw - 1.0f, 0.0f), std::max (d.getHeight() - 16.0f, 0.0f) + 2.0f }))
            continue;
        const auto s = getPatternStepBounds (c);
        const auto a = getPatternBarBounds (c);
        const float bh = a.getHeight();
        const float v = module.values[(size_t) (firstStep + c)];
        // The bar's hover covers its full height and the footer box tests the pointer for itself,
        // so the two light up separately.
        const bool inUse = c < length, hovered = a.contains (pointer);

        g.setColour (accent.withAlpha (hovered ? 0.16f : inUse ? 0.09f : 0.03f));
        g.fillRoundedRectangle (a, 3.0f);
        const float m = a.getY() + bh / 2.0f;
        g.setColour (accent.withAlpha (inUse ? 0.23f : 0.1f));
        g.fillRect (Rect (s.getX(), m - 0.5f, s.getWidth(), 1.0f));
        const float y = m - (bh / 2.0f - 1.0f) * v;
        g.setColour (accent.withAlpha (inUse ? 0.38f : 0.14f));
        // Taking the smaller y and the absolute distance gives a proper rectangle for either sign,
        // and one of zero height for a value of 0.
        g.fillRect (Rect (s.getX() + 2.0f, std::min (m, y), s.getWidth() - 4.0f, std::abs (y - m)));
        g.setColour (accent.withAlpha (hovered ? 1.0f : inUse ? 0.85f : 0.32f));
        g.fillRect (Rect (s.getX() + 2.0f, y - 1.0f, s.getWidth() - 4.0f, 2.0f));

        drawFitted (g, juce::String (c + 1), s.withHeight (13.0f), 12.6f, juce::Font::plain,
                    inUse ? ink::muted : ink::disabled, juce::Justification::centred);

        const auto box = getPatternFooterBounds (c);
        g.setColour (ink::valueBox);
        g.fillRoundedRectangle (box, 4.0f);
        // The box keeps the same fill for steps beyond the length, and only its text is dimmed.
        // The value stays in view there.
        g.setColour (ink::white.withAlpha (box.contains (pointer) ? 0.58f : 0.24f));
        g.drawRoundedRectangle (
            { box.getX() + 0.5f, box.getY() + 0.5f, std::max (box.getWidth() - 1.0f, 0.0f), 17.0f }, 4.0f,
            1.0f);
        drawFitted (g, ui::formatCompactNumber (v),
                    { box.getX() + 1.5f, box.getY(), std::max (box.getWidth() - 3.0f, 0.0f), 18.0f }, 11.9f,
                    juce::Font::plain, inUse ? ink::text : ink::muted, juce::Justification::centred);
    }
}

// The row has a play button and a reset button, and adds the clock source selector and the notes
// button where their bounds are not empty. A kind without a run control or transport bounds draws
// nothing. The reset's lit state comes from the caller, since it is not taken from the record
// here.
void paintTransportRow (juce::Graphics& g, const ModuleRecord& module, bool resetLit,
                        juce::Point<float> pointer)
{
    const int run = runControlIndex (module.kind), host = hostPositionControlIndex (module.kind);
    const auto t = getTransportButtonBounds (module.kind);
    if (run < 0 || t.isEmpty())
        return;
    const auto r = getResetButtonBounds (module.kind);
    const auto selector = getClockSourceSelectorBounds (module.kind);
    const auto notes = getSequencerCornerButtonBounds (module.kind);
    // The parts are joined into one box so that a single test can skip the row, and empty parts
    // are left out of it.
    auto row = t.getUnion (r);
    for (const auto& part : { selector, notes })
        if (! part.isEmpty())
            row = row.getUnion (part);
    if (! visible (g, row))
        return;

    const bool bypassed = module.bypassed;
    const auto panel = panelColourOf (module);
    const auto i = bypassed ? ink::disabled : panel;
    const auto e = bypassed ? ink::muted : ink::text;
    paintTransportButton (g, t, panel, ! bypassed, module.values[(size_t) run] > 0.5f, pointer);

    // While lit, the button fills with accent and its symbol turns dark to stay readable.
    // Bypassing the module overrides this.
    const bool lit = resetLit && ! bypassed;
    paintPillBackground (g, r, i, ! bypassed && r.contains (pointer), lit ? 0.75f : 0.0f, lit ? 1.0f : 0.38f);
    g.setColour (lit ? ink::dark : e);
    const auto c = r.getCentre();
    // The symbol is a bar with a triangle pointing left at it, 14 units wide and centred on the
    // button.
    g.fillRect (Rect (c.x - 7.0f, c.y - 7.0f, 2.5f, 14.0f));
    juce::Path back;
    back.addTriangle (c.x - 3.0f, c.y, c.x + 7.0f, c.y - 7.0f, c.x + 7.0f, c.y + 7.0f);
    g.fillPath (back);

    if (! selector.isEmpty() && host >= 0)
    {
        paintPillBackground (g, selector, i, ! bypassed && selector.contains (pointer), 0.0f, 0.38f);
        const bool hostSelected = module.values[(size_t) host] > 0.5f;
        for (const int option : { hostOption, freeOption })
        {
            const auto seg = getChoiceSegmentBounds (module.kind, host, option);
            // True when both sides agree: the host option with host selected, or the free option
            // without it. Exactly one segment is therefore selected.
            const bool selected = (option == hostOption) == hostSelected;
            const bool segHovered = ! bypassed && seg.contains (pointer);
            // A selected segment keeps its own strength under the pointer; hovering tints only the
            // other one.
            if (selected || segHovered)
            {
                g.setColour (i.withAlpha (selected ? (bypassed ? 0.18f : 0.26f) : 0.12f));
                g.fillRoundedRectangle ({ seg.getX() + 3.0f, seg.getY() + 3.0f,
                                          std::max (seg.getWidth() - 6.0f, 0.0f),
                                          std::max (seg.getHeight() - 6.0f, 0.0f) },
                                        4.0f);
            }
            // The text box is at least as high as the font and is centred on the segment, so a low
            // segment does not squeeze the letters.
            const float hh = std::max (14.7f, seg.getHeight());
            drawFitted (g, option == hostOption ? "Host" : "Free",
                        { seg.getX(), seg.getY() + (seg.getHeight() - hh) / 2.0f, seg.getWidth(), hh }, 14.7f,
                        selected ? juce::Font::bold : juce::Font::plain, selected ? i : e,
                        juce::Justification::centred);
        }
    }

    if (! notes.isEmpty())
    {
        paintPillBackground (g, notes, i, ! bypassed && notes.contains (pointer), 0.0f, 0.38f);
        const float h = std::max (notes.getHeight(), 0.0f);
        const float iw = std::min (std::max (notes.getWidth() - 18.0f, 0.0f), 17.0f);
        // The icon painter takes no colour argument, so the colour is set just before the call.
        g.setColour (e);
        paintDiceIcon (g, { notes.getX() + 9.0f + iw / 2.0f, notes.getY() + h / 2.0f });
        ui::drawFittedLabel (
            g, "Notes",
            { notes.getX() + 9.0f + iw, notes.getY(), std::max (notes.getWidth() - 18.0f, 0.0f) - iw, h },
            10.5f, e, juce::Justification::centred, juce::Font::plain);
    }
}

namespace
{
/** The step and whether the press that armed note learn on this module still holds, -1 when none. */
int learnStepOf (const ModuleRecord& module, const ModulePaintState& state)
{
    // A hint needs an armed parameter, and it is withheld while the module is bypassed or
    // minimized or is in another parameter mode.
    if (module.bypassed || module.minimized || state.parameterMode != 0 || state.learnParameter < 0)
        return -1;
    const int step = stepIndexForParam (module.kind, state.learnParameter);
    // The ring draws only the steps within its length, so a learned step beyond it would show a
    // hint with no outlined label. The grid draws all of its steps and needs no such test.
    if (module.kind == kind::euclidean && step >= roundedValue (module, euclideanModule::Param::length))
        return -1;
    return step;
}

int currentStepOf (const ModuleRecord& module, const ModulePaintState& state)
{
    return clockedStepShown (module, *state.snapshot, state.transportRunning, state.patchedInputs);
}

void paintGridElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    paintStepSequencerGrid (g, module, currentStepOf (module, state), learnStepOf (module, state),
                            state.learnPressHeld);
}

/** The hits or offset the ring shows: the live value while an input moves it, else the knob. */
int ringValue (const ModuleRecord& module, const ModulePaintState& state, int param, int input)
{
    // A live value needs three things at once: modulation display switched on, live data for this
    // module, and a cable in that input. The input's index also selects the entry in stepValues.
    // Both paths round in the same way, so the ring does not jump when a cable carries the knob's
    // own value.
    if (state.showModulation && state.hasLiveData (module) && state.isPatched (input))
        return (int) std::nearbyint (state.snapshot->stepValues[(size_t) input]);
    return roundedValue (module, param);
}

void paintRingElements (juce::Graphics& g, const ModuleRecord& module, const ModulePaintState& state)
{
    using namespace euclideanModule;
    const int step = currentStepOf (module, state);
    // The position is held to 0..1 so that the playhead stays between its step and the next. It is
    // not read when no step is shown.
    paintEuclideanRing (g, module, step,
                        step >= 0 ? juce::jlimit (0.0f, 1.0f, state.snapshot->position) : 0.0f,
                        ringValue (module, state, Param::hits, Input::hitsCv),
                        ringValue (module, state, Param::rotate, Input::rotateCv),
                        learnStepOf (module, state), state.learnPressHeld);
}

void paintPatternBody (juce::Graphics& g, const FaceContext& face)
{
    paintPatternFace (g, face.module, face.hoverPoint);
}

Rect ringArea()
{
    // This is the rectangle that paintEuclideanRing fills as its background; a change to one has
    // to be made in both.
    return { 12.0f, 100.0f, (float) getModuleBodySize (kind::euclidean).width - 24.0f, 352.0f };
}

bool addRingRegions (const ModuleRecord& m, const ModuleDisplaySnapshot& prev,
                     const ModuleDisplaySnapshot& cur, const RepaintContext& c, RepaintRegions& out)
{
    using namespace euclideanModule;
    // Each side uses its own transport flag, so a start or stop of the host shows up as a change
    // of step even when the snapshots agree. The record and the patched inputs are the same for
    // both.
    const int before = clockedStepShown (m, prev, c.wasTransportRunning, c.patchedInputs);
    const int now = clockedStepShown (m, cur, c.transportRunning, c.patchedInputs);
    // A new step, or a live change of hits or rotation through a patched input, can alter many
    // dots, so the whole ring is repainted. If only the position moved, the narrow playhead box is
    // enough. With no step shown, a changing position is ignored.
    if (before != now || (c.isPatched (Input::hitsCv) && liveInputChanged (prev, cur, c, Input::hitsCv))
        || (c.isPatched (Input::rotateCv) && liveInputChanged (prev, cur, c, Input::rotateCv)))
        out.add (ringArea());
    else if (now >= 0 && prev.position != cur.position)
        out.add (getEuclideanPlayheadRepaintBounds (now, roundedValue (m, Param::length), prev.position,
                                                    cur.position));
    return true;
}

KindFace gridFace()
{
    // The grid is painted through the elements hook and sets no repaint function of its own here.
    KindFace face;
    face.paintElements = paintGridElements;
    return face;
}

KindFace ringFace()
{
    // Unlike the grid, the ring has a playhead that moves between steps, so it supplies its own
    // repaint regions.
    KindFace face;
    face.paintElements = paintRingElements;
    face.addRepaintRegions = addRingRegions;
    return face;
}

} // namespace

const KindFace sequencerFaces::stepSequencer = gridFace();
const KindFace sequencerFaces::euclidean = ringFace();
// The pattern face reads the record and the pointer but no snapshot, so a body painter is all that
// it passes.
const KindFace sequencerFaces::pattern = faceWithBody (paintPatternBody);
} // namespace nodewharf
