/*
 * Paints an analogue meter with its lamp, nameplate, switches and knobs. The unchanging dial is
 * rendered once into a shared static image, while the needle lives in an image the caller may
 * keep, so a frame mostly copies two pictures and draws the lamp and multiplier directly. Dial
 * parts use a square space 352 units wide that the panel painter scales into the display bounds;
 * nameplate and controls use the panel's own coordinates. Live readings reach the picture through
 * one small struct that falls back to resting values.
 */
#include "faces/GeigerCounterFace.h"

#include "catalogue/Kind.h"
#include "catalogue/entries/TestEquipmentIndexes.h"
#include "faces/InstrumentPalette.h"
#include "faces/model/ChoiceSegments.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/PanelGeometry.h"
#include "kit/painting/SharedPainters.h"

#include <cmath>
#include <optional>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Point = juce::Point<float>;

// The nameplate.
using namespace ui::instrumentPalette::geiger;
// The brass screws.
// The dial.
// The live meter.
// The controls.

constexpr float dialSize = 352.0f;
// Pixels per dial unit in the cached picture, giving 1056 pixels a side. A larger value sharpens a
// zoomed dial at a quadratic cost in memory.
constexpr int dialImageScale = 3;
const Point dialCentre { 176.0f, 176.0f };
// The needle and the scale turn about this point, 77 units below the dial's centre, so scale radii
// must be measured from here and not from dialCentre.
const Point pivot { 176.0f, 253.0f };
// In radians, unlike the knob's sweep below, which counts in multiples of pi.
constexpr float meterSweep = 1.46f, meterStart = -0.73f;
/** The needle image covers the 240 dial units around the centre at two pixels a unit. */
constexpr float needleOrigin = 56.0f, needleSpan = 240.0f, needlePixelsPerUnit = 2.0f;
constexpr int scaleTicks = 50;
// Multiples of pi: the travel runs from -0.76 pi to 0.76 pi, about 137 degrees to either side of
// straight up.
constexpr float knobSweep = 1.52f, knobStart = -0.76f;
constexpr juce::uint8 tickAlpha = 0xa6;

// Maps a 0..1 position to radians from straight up: 0 gives -0.73, 0.5 gives 0 and 1 gives 0.73.
// Needle, ticks, numerals and arcs share it, which keeps the needle in line with the scale.
float meterAngle (float position)
{
    return meterSweep * position + meterStart;
}

// Angles run clockwise from straight up. The cosine is subtracted because y grows downwards, so
// angle 0 lands directly above the centre.
Point around (Point centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

void strokeLine (juce::Graphics& g, Point from, Point to, float thickness)
{
    g.drawLine ({ from, to }, thickness);
}

void fillEllipse (juce::Graphics& g, juce::Colour colour, Rect r)
{
    g.setColour (colour);
    g.fillEllipse (r);
}

juce::Font plainFont (float height, float horizontalScale = 1.0f)
{
    return juce::Font (height, juce::Font::plain).withHorizontalScale (horizontalScale);
}

// Draws the coil assembly under the pivot in dial units, back to front: housing, core, coil, then
// pole shoe. The saved state confines the clip to this method.
void paintMovement (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    juce::Path face;
    face.addEllipse (34.0f, 34.0f, 284.0f, 284.0f);
    // The housing's lower corners at y 318 lie outside the round face, whose edge is near y 311
    // there. Without this clip they would spill onto the bezel.
    g.reduceClipRegion (face);

    juce::Path housing;
    housing.startNewSubPath (133.0f, 318.0f);
    housing.lineTo (157.0f, 235.0f);
    housing.quadraticTo (176.0f, 225.0f, 195.0f, 235.0f);
    housing.lineTo (219.0f, 318.0f);
    housing.closeSubPath();
    g.setGradientFill (
        juce::ColourGradient (housingLight, 176.0f, 315.0f, housingDark, 176.0f, 233.0f, false));
    g.fillPath (housing);
    g.setColour (housingEdge);
    g.strokePath (housing, juce::PathStrokeType (0.7f));

    juce::Path core;
    core.startNewSubPath (164.0f, 246.0f);
    core.lineTo (189.0f, 246.0f);
    core.lineTo (199.0f, 303.0f);
    core.lineTo (152.0f, 303.0f);
    core.closeSubPath();
    g.setGradientFill (juce::ColourGradient (coreLight, 156.0f, 253.0f, coreDark, 200.0f, 303.0f, false));
    g.fillPath (core);

    g.setColour (coilFormer);
    g.fillRoundedRectangle ({ 164.0f, 266.0f, 24.0f, 28.0f }, 4.0f);
    for (int i = 0; i < 12; ++i)
    {
        const auto y = 269.0f + 1.75f * (float) i;
        g.setColour (i % 2 == 0 ? coilLight : coilDark);
        g.drawLine (167.0f, y, 185.0f, y, 0.7f);
    }

    juce::Path shoe;
    // An arc around the pivot, so it stays concentric with the needle cap. The 8 unit stroke
    // covers radii 21 to 29, and the thin second stroke follows its middle at 25.
    shoe.addCentredArc (pivot.x, pivot.y, 25.0f, 25.0f, 0.0f, -0.68f, 0.68f, true);
    g.setColour (poleShoe);
    g.strokePath (shoe, juce::PathStrokeType (8.0f));
    g.setColour (poleShoeEdge);
    g.strokePath (shoe, juce::PathStrokeType (0.6f));
}

void paintCheckMark (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    // Rotates first and moves second, so the text, laid out around the origin, tilts about its own
    // centre. The opposite order would swing it around the dial's corner.
    g.addTransform (juce::AffineTransform::rotation (0.43f).translated (239.0f, 141.0f));
    g.setColour (checkInk);
    g.setFont (plainFont (10.0f, 0.9f));
    g.drawText ("CIRCUIT", Rect (-25.0f, -12.0f, 50.0f, 12.0f), juce::Justification::centred, true);
    g.drawText ("CHECK", Rect (-25.0f, 0.0f, 50.0f, 12.0f), juce::Justification::centred, true);
    g.drawLine (-28.0f, -11.0f, -28.0f, 12.0f, 0.8f);
    g.drawLine (28.0f, -11.0f, 28.0f, 12.0f, 0.8f);
}

/** The live values: lamp brightness, needle position and range multiplier, at rest without live data. */
struct GeigerReading
{
    float lamp = 0.0f;
    float needle = 0.0f;
    int multiplier = 1;
};

// Turns the raw readouts into drawable values. A face that is not live, or a bypassed module, gets
// the defaults: lamp and needle at 0, multiplier 1. Otherwise lamp and needle are clamped to 0..1,
// so the needle can't leave the scale, and a range readout of 0 still shows as 1.
GeigerReading readingOf (const ModuleRecord& module, const ModuleDisplaySnapshot& s, bool live)
{
    GeigerReading r;
    if (! live || module.bypassed)
        return r;
    using namespace geigerCounterModule;
    r.lamp = juce::jlimit (0.0f, 1.0f, s.inputValues[lampReadout]);
    r.needle = juce::jlimit (0.0f, 1.0f, s.inputValues[needleReadout]);
    r.multiplier = std::max (1, juce::roundToInt (s.inputValues[rangeReadout]));
    return r;
}

// Redraws the needle and its cap into the holder's image, creating the image on first use, and
// records the position so that the panel painter can skip the work while the reading stays the
// same.
void drawNeedleInto (CachedFaceImage& holder, float position)
{
    // The span times the pixel density has to equal the side of the image made below; changing
    // either constant alone stops the build here.
    static_assert (needleSpan * needlePixelsPerUnit == (float) displayImageSide);
    if (! holder.image.isValid())
        holder = makeDisplayImage480();
    // Set after the possible assignment above, which replaces the whole holder and would overwrite
    // it.
    holder.cachedValue = position;
    // The image is reused between positions, so the previous needle must be wiped or it would
    // remain as a second one.
    holder.image.clear (holder.image.getBounds());
    juce::Graphics g (holder.image);
    // Moves dial unit 56 to pixel 0 and unit 296 to pixel 480. The pivot at (176, 253) therefore
    // lands on pixel (240, 394).
    g.addTransform (
        juce::AffineTransform::scale (needlePixelsPerUnit)
            .translated (-needlePixelsPerUnit * needleOrigin, -needlePixelsPerUnit * needleOrigin));
    const auto theta = meterAngle (position);
    g.setColour (needleInk);
    // Runs from a tail 18 units behind the pivot to a tip 164 units ahead. At full deflection the
    // tip reaches x of about 285, still inside the image's limit of 296.
    strokeLine (g, { pivot.x - 18.0f * std::sin (theta), pivot.y + 18.0f * std::cos (theta) },
                around (pivot, 164.0f, theta), 0.85f);
    // The cap discs are centred on the pivot and drawn after the needle to cover its middle. The
    // rim's radius is 11, so 7 units of the tail stay visible.
    fillEllipse (g, capRim, { 165.0f, 242.0f, 22.0f, 22.0f });
    fillEllipse (g, capCopper, { 168.0f, 245.0f, 16.0f, 16.0f });
    fillEllipse (g, capCentre, { 171.6f, 248.6f, 8.8f, 8.8f });
    g.setColour (capSlot);
    g.drawLine (174.5f, 255.5f, 177.5f, 250.5f, 0.8f);
}

// Bypassed modules get roughly half alpha. Labels, knob value texts and switch hover outlines use
// this ink, while the knob bodies and switch fills keep their full colours.
juce::Colour inkOf (const ModuleRecord& module)
{
    return plateInk.withAlpha (module.bypassed ? (juce::uint8) 128 : (juce::uint8) 255);
}

/** A choice name in capitals, in a box grown to at least the font's height about its centre. */
void choiceName (juce::Graphics& g, const juce::String& name, Rect box, float size, bool current)
{
    ui::drawFittedLabel (g, name.toUpperCase(), box, size, current ? currentChoice : otherChoice,
                         juce::Justification::centred, juce::Font::bold);
}

// Draws the track, then the thumb, then the names on top of it. The style parameter has one
// segment per choice; the others are two-way, with the thumb in the left half when off and the
// right half when on.
void paintSwitch (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered)
{
    using namespace geigerCounterModule;
    const auto r = getControlInteractionBounds (kind::geigerCounter, n);
    const auto& spec = getParameterSpec (kind::geigerCounter, n);
    const bool isOn = module.values[(size_t) n] > 0.5f;
    const bool style3 = n == style;
    const float corner = style3 ? 6.0f : 4.0f;
    g.setColour (switchTrack);
    g.fillRoundedRectangle (r, corner);
    if (style3)
    {
        // Rounds the stored float to a choice index, which picks both the thumb's segment and the
        // highlighted name.
        const auto current = (int) std::nearbyint (module.values[(size_t) n]);
        g.setColour (styleThumb);
        g.fillRoundedRectangle (getChoiceSegmentBounds (kind::geigerCounter, n, current).reduced (3.0f),
                                4.0f);
        for (int option = 0; option < spec.choices.size(); ++option)
            choiceName (g, spec.choices[option],
                        getChoiceSegmentBounds (kind::geigerCounter, n, option).reduced (8.0f, 0.0f), 10.5f,
                        option == current);
    }
    else
    {
        // Leaves a 3 unit margin around the thumb: a track 66 wide gives a 30 wide thumb starting
        // at 3 when off or 33 when on. The floor of 0 keeps a very narrow track from producing a
        // negative width.
        const auto half = std::max ((r.getWidth() - 6.0f) / 2.0f, 0.0f);
        g.setColour (isOn ? switchOn : switchOff);
        g.fillRoundedRectangle ({ r.getX() + 3.0f + (isOn ? half : 0.0f), r.getY() + 3.0f, half,
                                  std::max (r.getHeight() - 6.0f, 0.0f) },
                                2.0f);
        // The second condition protects the index when a parameter lists fewer than two choices.
        for (int option = 0; option < 2 && option < spec.choices.size(); ++option)
            choiceName (g, spec.choices[option],
                        option == 0 ? r.withWidth (r.getWidth() / 2.0f)
                                    : r.withTrimmedLeft (r.getWidth() / 2.0f),
                        10.0f, option == (isOn ? 1 : 0));
    }
    if (hovered)
    {
        g.setColour (inkOf (module));
        g.drawRoundedRectangle (r.expanded (1.0f), corner, 1.0f);
    }
}

// Pointer and value text show the stored setting, whereas displayValue only places the modulation
// dot, so the user's setting stays readable while modulation moves the dot.
void paintKnob (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool modulated,
                float displayValue)
{
    const auto k = getKnobBounds (kind::geigerCounter, n);
    const auto c = k.getCentre();
    const auto& spec = getParameterSpec (kind::geigerCounter, n);
    // Goes through the parameter's slider position rather than the raw value, so the pointer
    // follows the same scaling as the control. Position 0.5 points straight up.
    const auto angleOf = [&] (float value)
    { return (knobSweep * spec.toSliderPosition (value) + knobStart) * juce::MathConstants<float>::pi; };
    const auto ink = inkOf (module);

    g.setColour (plateInk.withAlpha (tickAlpha));
    for (int i = 0; i <= 10; ++i)
    {
        // The step 0.152 is a tenth of knobSweep, so marks 0 and 10 sit at the ends of the travel.
        // Changing the sweep means changing this as well. Marks 0, 5 and 10 are longer.
        const auto a = (0.152f * (float) i + knobStart) * juce::MathConstants<float>::pi;
        strokeLine (g, around (c, 34.0f, a), around (c, i % 5 == 0 ? 39.0f : 37.0f, a), 0.8f);
    }
    fillEllipse (g, knobSkirt, k.reduced (3.0f));
    g.setGradientFill (juce::ColourGradient (capTop, k.getTopLeft(), capBottom, k.getBottomRight(), false));
    g.fillEllipse (k.reduced (5.0f));
    g.setColour (knurl);
    // These 32 grip lines are evenly spaced round the full circle and don't turn with the value;
    // only the pointer does.
    for (int i = 0; i < 32; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) i / 32.0f;
        strokeLine (g, around (c, 24.0f, a), around (c, 27.0f, a), 1.0f);
    }
    g.setColour (knobPointer);
    const auto pointer = angleOf (module.values[(size_t) n]);
    strokeLine (g, around (c, 10.0f, pointer), around (c, 24.0f, pointer), 2.5f);
    // Sits at radius 40, beyond the marks, whose longest end at 39, and uses the pointer's angle
    // mapping so that the two can be compared.
    if (modulated)
        fillEllipse (g, modulationDot,
                     Rect (4.0f, 4.0f).withCentre (around (c, 40.0f, angleOf (displayValue))));
    if (hovered)
    {
        g.setColour (ink.withAlpha ((juce::uint8) 0x99));
        g.drawEllipse (k.reduced (4.0f), 1.0f);
    }

    const auto box = getControlValueBoxBounds (kind::geigerCounter, n);
    g.setColour (valueBoxFill);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (valueBoxEdge);
    g.drawRoundedRectangle (box, 4.0f, 0.8f);
    ui::drawFittedLabel (g, spec.valueToText (module.values[(size_t) n]), box.reduced (3.0f, 0.0f), 11.0f,
                         ink, juce::Justification::centred, juce::Font::plain);
}
} // namespace

// Takes the screw's centre, not its corner. The rim has a radius of 7.5 in the current
// coordinates, so a caller's transform resizes it, as the dial does for its bezel screws.
void paintGeigerScrew (juce::Graphics& g, float x, float y)
{
    fillEllipse (g, screwRim, { x - 7.5f, y - 7.5f, 15.0f, 15.0f });
    g.setGradientFill (
        juce::ColourGradient (screwLight, x - 6.5f, y - 6.5f, screwDark, x + 6.5f, y + 6.5f, false));
    g.fillEllipse (x - 6.5f, y - 6.5f, 13.0f, 13.0f);
    g.setColour (screwSlot);
    g.drawLine (x - 3.0f, y + 4.0f, x + 3.0f, y - 4.0f, 1.8f);
}

// Lays the subtitle out once at the origin, on first use, and returns a reference that stays valid
// for the rest of the program. Callers position it with a transform instead of building it again.
const juce::GlyphArrangement& buildGeigerSubtitleGlyphs()
{
    static const juce::GlyphArrangement glyphs = []
    {
        juce::GlyphArrangement arrangement;
        arrangement.addLineOfText (juce::Font (11.2f, juce::Font::bold), "PULSE SURVEY INSTRUMENT", 0.0f,
                                   0.0f);
        return arrangement;
    }();
    return glyphs;
}

void paintGeigerNameplate (juce::Graphics& g)
{
    const auto d = getDisplayBounds (kind::geigerCounter);
    const auto p = d.getBottom() + 10.0f;
    constexpr float frameBottom = 678.0f;
    // The lower frame starts 7 units under the 25 unit plate and ends at 678. With a display
    // bottom of 400, p is 410, o is 442 and m is 236. From a display bottom of 636 on, the start
    // stays at 678 and the height at 0.
    const auto o = std::min (frameBottom, p + 32.0f);
    const auto m = std::max (frameBottom - (p + 32.0f), 0.0f);

    g.setColour (outerFrame);
    g.drawRoundedRectangle ({ 7.0f, 48.0f, 562.0f, 705.0f }, 16.0f, 2.0f);
    g.setColour (outerFrameLight);
    g.drawRoundedRectangle ({ 10.0f, 51.0f, 556.0f, 699.0f }, 14.0f, 1.0f);
    g.setColour (lowerFrame);
    g.drawRoundedRectangle ({ 28.0f, o, 520.0f, m }, 12.0f, 1.0f);
    g.setColour (lowerFrameLight);
    g.drawRoundedRectangle ({ 30.0f, o + 2.0f, 516.0f, std::max (m - 4.0f, 0.0f) }, 11.0f, 1.0f);

    g.setGradientFill (juce::ColourGradient::vertical (plateTop, p, plateBottom, p + 25.0f));
    g.fillRoundedRectangle ({ d.getX(), p, d.getWidth(), 25.0f }, 10.0f);
    ui::drawFittedLabel (g, "GEIGER", { d.getX() + 20.0f, p, 120.0f, 25.0f }, 17.0f, plateInk,
                         juce::Justification::centredLeft, juce::Font::bold);
    const auto& subtitle = buildGeigerSubtitleGlyphs();
    // Measures the whole line. The translation below uses these bounds to put its right edge 20
    // units inside the plate and its middle at half the plate's height, whatever the font's
    // metrics are.
    const auto b = subtitle.getBoundingBox (0, -1, true);
    g.setColour (plateInk);
    subtitle.draw (g, juce::AffineTransform::translation (d.getRight() - 20.0f - b.getRight(),
                                                          p + 12.5f - b.getCentreY()));

    for (const auto& screw :
         { Point (22.0f, 63.0f), Point (22.0f, 731.0f), Point (554.0f, 63.0f), Point (554.0f, 731.0f) })
        paintGeigerScrew (g, screw.x, screw.y);
}

// Takes from and to as meter positions, not angles: 0 to 1 covers the full scale. The curve is 80
// short chords, each about 3 units long at radius 166, too fine to show corners. Butt caps end the
// line flush with the outer ticks.
void strokeGeigerScaleArc (juce::Graphics& g, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    for (int i = 0; i <= 80; ++i)
    {
        const auto point = around (pivot, radius, meterAngle (from + (float) i * (to - from) / 80.0f));
        if (i == 0)
            arc.startNewSubPath (point);
        else
            arc.lineTo (point);
    }
    g.strokePath (
        arc, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Paints the fixed part of the dial from the back forwards in dial units. It reads no module
// state, which is what allows the result to be cached for good; anything that varies belongs in
// the panel painter.
void renderGeigerDial (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (bezelLight, 0.0f, 0.0f, bezelDark, dialSize, dialSize, false));
    g.fillEllipse (0.0f, 0.0f, dialSize, dialSize);
    struct Ring
    {
        juce::Colour colour;
        float inset;
        float thickness; // 0 fills
    };
    // Ordered from the rim inwards. Both filled wells cover everything inside them, so a ring
    // listed before a larger disc would disappear.
    const Ring rings[] = {
        { bezelRimShadow, 2.0f, 1.7f }, { bezelRimLight, 5.0f, 0.8f }, { bezelWell, 24.0f, 0.0f },
        { bezelWellEdge, 26.0f, 0.8f }, { faceWell, 29.0f, 0.0f },     { faceWellEdge, 31.0f, 0.65f },
    };
    for (const auto& ring : rings)
    {
        // Shrinks the square equally on each side: an inset of 24 leaves a disc 304 units across,
        // still centred on the dial.
        const Rect r (ring.inset, ring.inset, dialSize - 2.0f * ring.inset, dialSize - 2.0f * ring.inset);
        g.setColour (ring.colour);
        if (ring.thickness > 0.0f)
            g.drawEllipse (r, ring.thickness);
        else
            g.fillEllipse (r);
    }

    const Rect face (34.0f, 34.0f, 284.0f, 284.0f);
    // Radial, with its light centre up and to the left of the dial's middle, so the face darkens
    // towards the lower right.
    g.setGradientFill (juce::ColourGradient (faceLight, 144.0f, 122.0f, faceDark, 288.0f, 312.0f, true));
    g.fillEllipse (face);
    g.setColour (faceEdge);
    g.drawEllipse (face, 0.8f);

    for (int u = 0; u <= scaleTicks; ++u)
    {
        const auto a = meterAngle ((float) u / (float) scaleTicks);
        // Each tenth tick is the longest and darkest, the fives between are a little shorter, and
        // the rest end at radius 166. Tick 25 is a five; tick 30 is a ten and carries the numeral
        // 3.
        const bool ten = u % 10 == 0, five = u % 5 == 0;
        g.setColour (scaleInk.withAlpha (ten ? (juce::uint8) 242 : (juce::uint8) 196));
        strokeLine (g, around (pivot, 157.0f, a), around (pivot, ten ? 171.0f : (five ? 169.0f : 166.0f), a),
                    ten ? 1.0f : 0.55f);
    }
    g.setColour (scaleInk);
    g.setFont (plainFont (15.0f, 0.85f));
    for (int u = 0; u <= scaleTicks; u += 10)
    {
        const auto a = meterAngle ((float) u / (float) scaleTicks);
        juce::Graphics::ScopedSaveState saved (g);
        const auto at = around (pivot, 183.0f, a);
        // Turns each numeral about its own centre before moving it onto the scale, so its upright
        // follows the radius of its tick.
        g.addTransform (juce::AffineTransform::rotation (a).translated (at));
        g.drawText (juce::String (u / 10), Rect (-12.0f, -10.0f, 24.0f, 20.0f), juce::Justification::centred,
                    true);
    }
    g.setColour (scaleInk.withAlpha ((juce::uint8) 0xc7));
    // These radii match the feet of the ticks and the ends of the shortest ones, so the arcs join
    // them into a ladder. Change them together with the tick lengths.
    strokeGeigerScaleArc (g, 157.0f, 0.0f, 1.0f, 0.65f);
    strokeGeigerScaleArc (g, 166.0f, 0.0f, 1.0f, 0.5f);
    g.setColour (scaleInk);
    g.setFont (juce::Font (13.0f, juce::Font::italic));
    g.drawText ("counts/s", Rect (130.0f, 163.0f, 92.0f, 20.0f), juce::Justification::centred, true);

    paintCheckMark (g);
    paintMovement (g);
    for (const auto x : { 139.0f, 213.0f })
    {
        fillEllipse (g, movementScrew, { x - 4.5f, 251.5f, 9.0f, 9.0f });
        g.setColour (movementScrewRing);
        g.drawEllipse (x - 4.0f, 252.0f, 8.0f, 8.0f, 0.7f);
        g.setColour (movementScrewSlot);
        g.drawLine (x - 2.2f, 257.8f, x + 2.2f, 254.2f, 0.7f);
    }
    for (const auto a : { 0.0f, 2.18f, 4.1f })
    {
        const auto at = around (dialCentre, 161.0f, a);
        juce::Graphics::ScopedSaveState saved (g);
        // Scales about the screw's own centre, so it grows to a radius of 8.7 without shifting. At
        // radius 161 it then spans about 152 to 170, which just fits the bezel between the well at
        // 152 and the edge at 176.
        g.addTransform (juce::AffineTransform::scale (1.16f, 1.16f, at.x, at.y));
        paintGeigerScrew (g, at.x, at.y);
    }
    juce::Path glint;
    glint.addCentredArc (dialCentre.x, dialCentre.y, 141.0f, 141.0f, 0.0f, -0.9f, -0.12f, true);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x42));
    g.strokePath (glint, juce::PathStrokeType (1.2f));
}

// Renders the dial on the first call, which therefore costs more than later ones, and returns the
// same image afterwards. The software image type keeps its pixels in ordinary memory, independent
// of the window or graphics context being painted.
const juce::Image& getGeigerDialImage()
{
    static const juce::Image dial = []
    {
        const auto pixels = (int) dialSize * dialImageScale;
        juce::Image image (juce::Image::ARGB, pixels, pixels, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale ((float) dialImageScale));
        renderGeigerDial (g);
        return image;
    }();
    return dial;
}

// Paints the dial, multiplier, lamp and needle in that order, so that the needle passes over the
// others. The saved state removes the dial transform again for whatever the caller draws next.
void paintGeigerCounterPanel (juce::Graphics& g, const ModuleRecord& module,
                              const ModuleDisplaySnapshot& snapshot, bool live, CachedFaceImage* needle)
{
    const auto& dial = getGeigerDialImage();
    const auto d = getDisplayBounds (kind::geigerCounter);
    juce::Graphics::ScopedSaveState saved (g);
    // One factor taken from the width serves both axes, which keeps the dial round; the display's
    // height is not consulted.
    g.addTransform (juce::AffineTransform::scale (d.getWidth() / dialSize).translated (d.getPosition()));
    g.setOpacity (1.0f);
    if (! g.isClipEmpty())
        g.drawImage (dial, { 0.0f, 0.0f, dialSize, dialSize });

    const auto reading = readingOf (module, snapshot, live);
    g.setColour (multiplierInk);
    g.setFont (plainFont (11.0f));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xc3\x97")) + juce::String (reading.multiplier),
                Rect (145.0f, 188.0f, 62.0f, 16.0f), juce::Justification::centred, true);

    fillEllipse (g, lampBezel, { 100.0f, 232.0f, 8.0f, 8.0f });
    fillEllipse (g, lampWell, { 101.1f, 233.1f, 5.8f, 5.8f });
    // An unlit lamp keeps 12 % of its glow: a brightness of 0 gives alpha 31, 0.5 gives 143 and 1
    // gives 255.
    fillEllipse (
        g, lampGlow.withAlpha ((juce::uint8) juce::roundToInt (255.0f * (0.12f + 0.88f * reading.lamp))),
        { 101.9f, 233.9f, 4.2f, 4.2f });

    // Declared at this level because the pointer may refer to it until the needle has been drawn.
    // Without a caller's cache the needle is rendered afresh on each call.
    std::optional<CachedFaceImage> temporary;
    if (needle == nullptr)
        needle = &temporary.emplace();
    // Exact comparison is intended: any change of the clamped reading redraws the image, and an
    // equal one reuses it. The validity test covers a holder that has no image yet.
    if (needle->cachedValue != reading.needle || ! needle->image.isValid())
        drawNeedleInto (*needle, reading.needle);
    // Images are drawn with the opacity of the current colour, and the lamp has just left a
    // translucent one. Without this reset the needle would fade with the lamp.
    g.setOpacity (1.0f);
    if (! g.isClipEmpty())
        g.drawImage (needle->image, { needleOrigin, needleOrigin, needleSpan, needleSpan });
}

// Puts the parameter's name in the top 12 units of the control's bounds, then chooses the painter
// by index: style, run and host are switches and any other index is drawn as a knob. Modulation
// arguments affect knobs only.
void paintGeigerControl (juce::Graphics& g, const ModuleRecord& module, int n, bool hovered, bool modulated,
                         float displayValue)
{
    using namespace geigerCounterModule;
    const auto control = getControlBounds (kind::geigerCounter, n);
    ui::drawFittedLabel (g, getParameterSpec (kind::geigerCounter, n).name.toUpperCase(),
                         control.withHeight (12.0f), 11.0f, inkOf (module), juce::Justification::centred,
                         juce::Font::bold);
    if (n == style || n == run || n == host)
        paintSwitch (g, module, n, hovered);
    else
        paintKnob (g, module, n, hovered, modulated, displayValue);
}
} // namespace nodewharf
