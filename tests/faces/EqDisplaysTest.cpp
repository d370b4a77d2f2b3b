/*
 * Compares the curves drawn by the parametric and tilt equaliser displays with the gain their
 * signal code gives. One side runs a sine through the equaliser and measures its level; the other
 * reads the middle of the painted stroke at the same frequency and turns its height back into dB.
 * Both sides must use the same settings and sample rate for this to hold. Other tests cover
 * handles, repaint regions, the legend and the tilt curve that is kept between paints.
 */
#include "faces/EqDisplays.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ToneIndexes.h"
#include "document/DefaultPatches.h"
#include "dsp/Brevo.h"
#include "dsp/ParametricEq.h"
#include "faces/FaceRepaint.h"
#include "faces/FilterFaces.h"
#include "faces/ModulePaintState.h"
#include "faces/model/DisplayAreas.h"
#include "faces/model/PanelGeometry.h"
#include "faces/model/ParametricEqHandles.h"
#include "support/RecordingGraphicsContext.h"
#include "support/SineGain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;
using Bands = std::array<float, 12>;

// Used for both the measured equalisers and the painted responses, since a filter's curve depends
// on its sample rate.
constexpr double rate = 48000.0;

/** Bands 1 to 4 at 100 Hz, 2 kHz, 5 kHz and 10 kHz, flat unless given a gain. */
Bands flatBands()
{
    // Three values for each band, with the gain in the middle: band b has its frequency at 3 * b
    // and its gain at 3 * b + 1.
    return { 100.0f, 0.0f, 1.0f, 2000.0f, 0.0f, 1.0f, 5000.0f, 0.0f, 1.0f, 10000.0f, 0.0f, 1.0f };
}

ModuleRecord equaliser (const Bands& bands)
{
    auto module = makeModuleRecord (kind::parametricEq, 4, {});
    // Relies on the twelve band values lying first in the module, in the same order as in Bands;
    // bandsOf reads them back the same way.
    std::copy (bands.begin(), bands.end(), module.values.begin());
    // Clears each bypass switch, so a test that wants a band off has to say so.
    for (int b = 0; b < parametricEqModule::bandCount; ++b)
        module.values[(size_t) parametricEqModule::bypassParam (b)] = 0.0f;
    return module;
}

/** The equaliser's level in dB on a sine of `frequency`, measured on its output. */
double measuredGainDb (const Bands& bands, double frequency)
{
    auto eq = std::make_unique<ParametricEqState>();
    // The state is set up for the sample rate before the settings go in, and the sine runs only
    // after both.
    parametricEqInit (*eq, rate);
    ParametricEqSettings settings;
    for (size_t b = 0; b < settings.size(); ++b)
        settings[b] = { bands[3 * b], bands[3 * b + 1], bands[3 * b + 2], false };
    parametricEqSetParameters (*eq, settings);
    // Both channels get the same sample, so reading the left one is enough.
    return test::sineGainDb (rate, frequency, 0.25f,
                             [&] (float x) { return parametricEqTick (*eq, x, x, {}, 0).left; });
}

struct PaintedEq
{
    // The default of -1 matches none of the four bands, so no handle counts as hovered.
    explicit PaintedEq (const ModuleRecord& module, int hovered = -1)
    {
        juce::Graphics g (recorder);
        paintParametricEqFace (response, g, module, bandsOf (module), rate, hovered);
    }

    static Bands bandsOf (const ModuleRecord& module)
    {
        Bands b {};
        std::copy_n (module.values.begin(), b.size(), b.begin());
        return b;
    }

    /** The response line: the widest fill in the module's colour. */
    const juce::Path& responseLine() const
    {
        // Other parts of the face may use the module's colour as well, which is why the width
        // decides. The path returned belongs to the recorder and lasts only as long as this
        // object.
        const auto fills =
            recorder.fillsOfColour (juce::Colour (findModuleDescriptor (kind::parametricEq)->colour));
        EXPECT_FALSE (fills.empty());
        return (*std::max_element (fills.begin(), fills.end(),
                                   [] (const Recorder::Entry* a, const Recorder::Entry* b)
                                   { return a->bounds.getWidth() < b->bounds.getWidth(); }))
            ->path;
    }

    ParametricEqResponse response;
    Recorder recorder { 1400, 1400 };
};

// Reads a level off the painted stroke at one x. It walks down the column in steps of 0.05, notes
// the first and last y inside the outline and takes their middle, so the stroke's thickness drops
// out. The graph's height stands for 48 dB with 0 dB at the centre: a middle one eighth of the
// height above it reads 6 dB. If the column misses the stroke the result is NaN, which fails a
// nearness check.
float drawnDbAt (const juce::Path& outline, float x)
{
    const auto graph = getParametricEqGraphBounds();
    float first = NAN, last = NAN;
    for (float y = graph.getY(); y <= graph.getBottom(); y += 0.05f)
        if (outline.contains (x, y))
        {
            if (std::isnan (first))
                first = y;
            last = y;
        }
    return (graph.getCentreY() - (first + last) / 2.0f) * 48.0f / graph.getHeight();
}

// The axis is logarithmic over three decades from 20 Hz to 20 kHz. For 2 kHz, log10 (100) / 3 puts
// x two thirds of the way across.
float xOf (float frequency)
{
    const auto graph = getParametricEqGraphBounds();
    return graph.getX() + graph.getWidth() * std::log10 (frequency / 20.0f) / 3.0f;
}

TEST (ParametricEqFace, ABoostDrawsItsHumpWhereTheEqualiserBoosts)
{
    auto bands = flatBands();
    // Bands count from 0 here, so this is the second one, at 2 kHz.
    bands[(size_t) parametricEqModule::bandParam (1, parametricEqModule::bandGain)] = 6.0f;
    const PaintedEq painted (equaliser (bands));
    const auto& line = painted.responseLine();

    // The hump's top lies at 2 kHz and +6 dB.
    const auto graph = getParametricEqGraphBounds();
    // Starts at the bottom edge, so the first point above it takes over; y grows downwards and the
    // smallest is the highest.
    float topX = 0.0f, topY = graph.getBottom();
    // A closing element carries no point of its own and would give a false top.
    for (juce::Path::Iterator it (line); it.next();)
        if (it.elementType != juce::Path::Iterator::closePath && it.y1 < topY)
        {
            topY = it.y1;
            topX = it.x1;
        }
    EXPECT_NEAR (topX, xOf (2000.0f), 3.0f);
    // The highest point lies on the stroke's outer edge, so the level is read again from the
    // stroke's middle.
    EXPECT_NEAR (drawnDbAt (line, topX), 6.0f, 0.5f);

    // Points on both slopes as well as the peak, so a hump of the right height but the wrong width
    // fails too.
    for (const float f : { 300.0f, 1000.0f, 2000.0f, 4000.0f, 12000.0f })
    {
        SCOPED_TRACE (f);
        EXPECT_NEAR (drawnDbAt (line, xOf (f)), measuredGainDb (bands, f), 0.6);
    }
    // Only the boosted band has a shape of its own.
    EXPECT_EQ (
        painted.recorder.fillsOfColour (juce::Colour (0xFFB0BDE7).withAlpha ((juce::uint8) 0x33)).size(), 1u);
    EXPECT_TRUE (
        painted.recorder.fillsOfColour (juce::Colour (0xFF90D1BD).withAlpha ((juce::uint8) 0x33)).empty());
}

TEST (ParametricEqFace, HandlesShowEachBandAndItsSwitch)
{
    auto bands = flatBands();
    // Index 1 is the first band's gain. The handles then stand at different heights, and their
    // bounds are worked out from the same module.
    bands[1] = -9.0f;
    auto module = equaliser (bands);
    // Switches the third band off, so its handle must turn grey while the others keep their own
    // colours.
    module.values[(size_t) parametricEqModule::bypassParam (2)] = 1.0f;
    const PaintedEq painted (module, 0);
    const juce::Colour on[] = { juce::Colour (0xFF90D1BD), juce::Colour (0xFFB0BDE7),
                                juce::Colour (0xFFE6BD91), juce::Colour (0xFFDC9CB8) };
    for (int b = 0; b < 4; ++b)
    {
        SCOPED_TRACE (b);
        const auto box = getParametricEqHandleBounds (module, b);
        const auto colour = b == 2 ? juce::Colour (0xFFA2AAB3) : on[b];
        const auto fills = painted.recorder.fillsOfColour (colour);
        // Several fills may share a handle's colour, so one with exactly the handle's bounds is
        // looked for.
        EXPECT_TRUE (std::any_of (fills.begin(), fills.end(),
                                  [box] (const Recorder::Entry* e) { return e->bounds == box; }));
        EXPECT_NE (painted.recorder.findText (juce::String (b + 1)), nullptr);
    }
    // The hovered band wears a ring.
    EXPECT_FALSE (painted.recorder.fillsOfColour (juce::Colour (0xFFECE8DF)).empty());
}

TEST (ParametricEqFace, RepaintsOnlyWhileTheLiveBandsMove)
{
    const auto module = equaliser (flatBands());
    ModuleDisplaySnapshot a, b;
    a.moduleId = b.moduleId = module.id;
    RepaintContext playing;
    playing.live = playing.wasLive = true;
    RepaintRegions out;
    const auto rule = faceOf (kind::parametricEq).addRepaintRegions;
    // The first call has no live data and the second has no change. Both add to the same list,
    // which must stay empty.
    rule (module, a, b, RepaintContext {}, out);
    rule (module, a, b, playing, out);
    EXPECT_EQ (out.count, 0);
    // Only the fourth band's gain CV differs between the snapshots, and this alone has to repaint
    // the whole display.
    b.stepValues[(size_t) parametricEqModule::bandCv (3, parametricEqModule::bandGain)] = 2.0f;
    rule (module, a, b, playing, out);
    ASSERT_EQ (out.count, 1);
    EXPECT_EQ (out.areas[0], getDisplayBounds (kind::parametricEq));
}

/** The Brevo's level in dB on a sine of `frequency`, measured on its output. */
double measuredTiltDb (float tilt, float cutoff, int mode, double frequency)
{
    auto eq = std::make_unique<BrevoState>();
    // As with the parametric equaliser, the sample rate is set first, then the settings, and only
    // then does the sine run.
    brevoInit (*eq, rate);
    brevoSetSettings (*eq, { tilt, cutoff, mode, false });
    return test::sineGainDb (rate, frequency, 0.1f,
                             [&] (float x) { return brevoTick (*eq, x, x, 0.0f, 0.0f).left; });
}

TEST (BrevoFace, TheDrawnTiltReadsTheLevelTheEqualiserGives)
{
    struct Case
    {
        float tilt, cutoff;
        int mode;
    };
    const auto graph = getTiltEqGraphBounds();
    const auto accent = juce::Colour (findModuleDescriptor (kind::brevo)->colour);
    // Covers a rising and a falling tilt, different cutoffs and all three modes named here, since
    // each gives a curve of another shape.
    for (const auto& c : { Case { 6.0f, 1000.0f, brevoMix }, Case { -9.0f, 400.0f, brevoMix },
                           Case { 6.0f, 1000.0f, brevoCut }, Case { 6.0f, 2000.0f, brevoBoost } })
    {
        SCOPED_TRACE (testing::Message() << c.tilt << " dB at " << c.cutoff << " Hz, mode " << c.mode);
        TiltEqDisplay display;
        TiltEqCurve curve;
        Recorder recorder (1400, 1400);
        {
            juce::Graphics g (recorder);
            display.paint (g, curve, c.cutoff, c.tilt, c.mode, rate, false);
        }
        const auto fills = recorder.fillsOfColour (accent);
        // The stroke must be the only fill in this colour, because its path is read by index
        // below.
        ASSERT_EQ (fills.size(), 1u);
        for (const float f : { 60.0f, 500.0f, 1000.0f, 3000.0f, 12000.0f })
        {
            SCOPED_TRACE (f);
            // The same three decades from 20 Hz as in xOf, but laid over the tilt display's own
            // graph.
            const float x = graph.getX() + graph.getWidth() * std::log10 (f / 20.0f) / 3.0f;
            float first = NAN, last = NAN;
            for (float y = graph.getY(); y <= graph.getBottom(); y += 0.05f)
                if (fills[0]->path.contains (x, y))
                {
                    if (std::isnan (first))
                        first = y;
                    last = y;
                }
            // Again 48 dB over the graph's height, so +6 dB lies one eighth of it above the
            // centre.
            const float drawn = (graph.getCentreY() - (first + last) / 2.0f) * 48.0f / graph.getHeight();
            EXPECT_NEAR (drawn, measuredTiltDb (c.tilt, c.cutoff, c.mode, f), 0.75);
        }
    }
}

TEST (BrevoFace, FlatWithoutTiltOrWhileBypassed)
{
    // Two ways to a flat line: no tilt at all, and a tilt of 6 dB that the bypass must hide.
    for (const auto& [tilt, bypassed] : { std::pair { 0.0f, false }, std::pair { 6.0f, true } })
    {
        TiltEqDisplay display;
        TiltEqCurve curve;
        Recorder recorder (1400, 1400);
        juce::Graphics g (recorder);
        display.paint (g, curve, 1000.0f, tilt, brevoMix, rate, bypassed);
        // A bypassed curve is drawn in grey, so searching for the module's colour would find
        // nothing.
        const auto accent =
            bypassed ? juce::Colour (0xFF6E7884) : juce::Colour (findModuleDescriptor (kind::brevo)->colour);
        const auto lines = recorder.fillsOfColour (accent);
        ASSERT_EQ (lines.size(), 1u);
        EXPECT_NEAR (lines[0]->bounds.getCentreY(), getTiltEqGraphBounds().getCentreY(), 0.1f);
        // The height is that of the stroke alone, so any slope in the line would make it larger.
        EXPECT_NEAR (lines[0]->bounds.getHeight(), 1.7f, 0.1f);
    }
}

TEST (BrevoFace, TheResponseIsKeptWhileItsValuesAndThePixelScaleHold)
{
    // A marker in place of the kept stroke shows whether a paint drew the response again.
    const juce::Rectangle<float> marker (1.0f, 1.0f, 3.0f, 3.0f);
    const auto accent = juce::Colour (findModuleDescriptor (kind::brevo)->colour);
    struct Case
    {
        const char* what;
        float cutoff, tilt;
        int mode;
        double sampleRate;
        float scale;
        bool drawnAgain;
    };
    // The first case repeats the values of the first paint and must keep the curve. Each of the
    // others changes a single value, so a missing comparison shows up under its own name.
    const Case cases[] = {
        { "the same values", 1000.0f, 6.0f, brevoMix, rate, 1.0f, false },
        { "another cutoff", 1200.0f, 6.0f, brevoMix, rate, 1.0f, true },
        { "another tilt", 1000.0f, 3.0f, brevoMix, rate, 1.0f, true },
        { "another mode", 1000.0f, 6.0f, brevoCut, rate, 1.0f, true },
        { "another rate", 1000.0f, 6.0f, brevoMix, 44100.0, 1.0f, true },
        { "another pixel scale", 1000.0f, 6.0f, brevoMix, rate, 2.0f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new display and curve for each case, so nothing kept from the case before can count.
        TiltEqDisplay display;
        TiltEqCurve curve;
        const auto paint = [&] (float cutoff, float tilt, int mode, double sampleRate, float scale)
        {
            // Larger than the other recorders, because the pixel scale of 2 doubles the drawing.
            Recorder recorder (3000, 3000);
            juce::Graphics g (recorder);
            g.addTransform (juce::AffineTransform::scale (scale));
            display.paint (g, curve, cutoff, tilt, mode, sampleRate, false);
            const auto fills = recorder.fillsOfColour (accent);
            // Anything but a single fill gives an empty rectangle, which differs from the marker
            // and so counts as drawn again.
            return fills.size() == 1 ? fills[0]->path.getBounds() : juce::Rectangle<float>();
        };
        // Fills the curve once, so that the second paint has something to keep.
        paint (1000.0f, 6.0f, brevoMix, rate, 1.0f);
        // Only the path is replaced. The values the curve was made for stay as they are, and the
        // next paint takes it for its own stroke.
        curve.strokePath.clear();
        curve.strokePath.addRectangle (marker);
        const auto drawn = paint (c.cutoff, c.tilt, c.mode, c.sampleRate, c.scale);
        // Recorded bounds include the transform, so the marker is scaled before comparing: at
        // scale 2 it would lie at 2, 2 with a size of 6 by 6.
        EXPECT_EQ (drawn != marker * c.scale, c.drawnAgain) << drawn.toString();
    }
}

TEST (EqLegend, ANarrowLegendShowsItsEntriesUntilTheWidthRunsOut)
{
    Recorder recorder (600, 200);
    juce::Graphics g (recorder);
    const Rect display { 0.0f, 0.0f, 300.0f, 120.0f };
    // The legend's own area is 80 wide inside a display of 300. The two short entries fit in it,
    // and the longer "EQ response" must be left out entirely.
    paintEqLegend (g, display, { 30.0f, 30.0f, 80.0f, 60.0f }, juce::Colours::red, juce::Colours::white);
    EXPECT_NE (recorder.findText ("Input"), nullptr);
    EXPECT_NE (recorder.findText ("dB"), nullptr);
    EXPECT_EQ (recorder.findText ("EQ response"), nullptr);
}
} // namespace
} // namespace nodewharf
