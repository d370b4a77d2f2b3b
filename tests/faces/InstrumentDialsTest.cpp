/*
 * Checks the frequency an instrument reports and the geometry of its dials, knobs and pointers.
 * The drawing tests paint into a recording context and pick out ticks, pointers and dots by their
 * exact fill colour, then count them or measure their angle around the dial's centre. Small
 * builders supply parameter ranges, so most cases do not depend on the catalogue; the attenuator
 * uses the catalogue's own choices and control bounds. A colour or alpha changed in a painter
 * therefore appears here as a wrong count.
 */
#include "faces/InstrumentDials.h"

#include "catalogue/entries/TestEquipmentIndexes.h"
#include "document/DefaultPatches.h"
#include "faces/model/ControlBounds.h"
#include "faces/model/FaceValues.h"
#include "support/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nodewharf
{
namespace
{
using Rect = juce::Rectangle<float>;
using Recorder = test::RecordingGraphicsContext;
constexpr float pi = juce::MathConstants<float>::pi;

// These are search keys as much as expectations: a tick or pointer is found only if its fill
// matches the colour exactly, alpha included.
const juce::Colour logInk { 0xff4e5143 };
const juce::Colour steppedTicks { 0xff41473c };
const juce::Colour darkInk { 0xff303632 };
const juce::Colour attenuatorPointer { 0xffe4dfcc };
const juce::Colour modulationDot { 0xff907eb4 };

// Only the range and the logarithmic flag are set; all other fields keep their defaults, including
// the empty choice list that makes the spec continuous.
ParameterSpec frequencySpec (float min, float max)
{
    ParameterSpec spec;
    spec.min = min;
    spec.max = max;
    spec.logarithmic = true;
    return spec;
}

ParameterSpec choiceSpec (int count)
{
    ParameterSpec spec;
    // A choice's value is its index, so the range ends one below the count: five choices run from
    // 0 to 4.
    spec.max = (float) (count - 1);
    for (int i = 0; i < count; ++i)
        spec.choices.add (juce::String (i));
    return spec;
}

/** The angle from straight up of the middle of `area` seen from `centre`. */
float angleOf (juce::Point<float> centre, Rect area)
{
    const auto c = area.getCentre();
    // The arguments are swapped from the usual order so that 0 is straight up and angles grow
    // clockwise: right is pi / 2, left is -pi / 2. The y difference is flipped because screen y
    // grows downwards.
    return std::atan2 (c.x - centre.x, centre.y - c.y);
}
} // namespace

// Without a usable readout the result is the dial times two to the power of the range, held within
// limits. A live readout replaces it only when it is not zero and the module is not bypassed.
TEST (InstrumentDials, TheTrioShowsItsDialTimesItsOctaveWithinTheAudioRange)
{
    struct Case
    {
        const char* what;
        float dial, range, readout;
        bool live, bypassed;
        double rate;
        float shown;
    };
    // One octave up, 261.6256 * 2 = 523.2512. A dial of 0.01 is raised to the 0.1 floor. At 44.1
    // kHz, 20000 * 8 = 160000 is cut to 0.45 * 44100 = 19845. At 96 kHz that share would be 43200,
    // so the fixed 20000 limit cuts 15000 * 2 = 30000 instead. The last four rows switch the
    // readout on and off by its value, the bypass and the live flag.
    const Case cases[] = {
        { "octave +1", 261.6256f, 1.0f, 0.0f, false, false, 48000.0, 523.2512f },
        { "below the floor", 0.01f, 0.0f, 0.0f, false, false, 48000.0, 0.1f },
        { "above the sample rate's share", 20000.0f, 3.0f, 0.0f, false, false, 44100.0, 19845.0f },
        { "above 20 kHz", 15000.0f, 1.0f, 0.0f, false, false, 96000.0, 20000.0f },
        { "the live readout", 261.6256f, 0.0f, 880.0f, true, false, 48000.0, 880.0f },
        { "a readout of 0", 261.6256f, 0.0f, 0.0f, true, false, 48000.0, 261.6256f },
        { "bypassed", 261.6256f, 0.0f, 880.0f, true, true, 48000.0, 261.6256f },
        { "the display off", 261.6256f, 0.0f, 880.0f, false, false, 48000.0, 261.6256f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto module = makeModuleRecord (kind::trioAg203, 5, {});
        module.values[trioAg203Module::dial] = c.dial;
        module.values[trioAg203Module::range] = c.range;
        module.bypassed = c.bypassed;
        ModuleDisplaySnapshot snapshot;
        // The same id as the record above, so the snapshot belongs to the module being asked
        // about.
        snapshot.moduleId = 5;
        // The measured frequency travels in the first input value; 0 there counts as no reading
        // and falls back to the dial.
        snapshot.inputValues[0] = c.readout;
        EXPECT_NEAR (getInstrumentFrequency (module, &snapshot, c.live, c.rate), c.shown, 0.001f);
    }
    // The count differs by kind, and kinds without a readout must report 0.
    EXPECT_EQ (getInstrumentReadoutCount (kind::krohnHite3550), 2);
    EXPECT_EQ (getInstrumentReadoutCount (kind::par124a), 1);
    for (const auto k : { kind::vintageScope, kind::bk1405, kind::hp3581a, kind::filter })
        EXPECT_EQ (getInstrumentReadoutCount (k), 0) << k;
}

// Here the scale moves and the cursor stands still, so the label of the current value must end up
// at the top. Both ends of the range and a value between them are tried.
TEST (InstrumentDials, TheTurningScaleShowsTheValueUprightAtTwelveOClock)
{
    const auto spec = frequencySpec (0.1f, 20000.0f);
    const Rect rect (100, 100, 200, 200);
    // The labels elsewhere on the scale are turned with it; the one under the cursor reads upright.
    for (const auto& [value, text] :
         { std::pair { 0.1f, "0.1" }, std::pair { 1000.0f, "1k" }, std::pair { 20000.0f, "20k" } })
    {
        SCOPED_TRACE (text);
        Recorder context (400, 400);
        juce::Graphics g (context);
        paintTrioFrequencyDial (g, rect, spec, value, false);
        const auto* label = context.findText (text);
        ASSERT_NE (label, nullptr) << context.describe();
        // 0.03 radians is a little under 2 degrees.
        EXPECT_NEAR (angleOf (rect.getCentre(), label->bounds), 0.0f, 0.03f);
        // The angle alone is not enough: a label lying exactly on the centre would also measure 0,
        // since atan2 (0, 0) is 0.
        EXPECT_LT (label->bounds.getCentreY(), rect.getCentreY());
    }
}

// Tick spacing grows tenfold with each decade, and the scale must include its end value without
// running past it.
TEST (InstrumentDials, TheLogDialsDecadeTicksStopAtTheRange)
{
    struct Case
    {
        float min, max;
        int ticks;
    };
    // 20..99 in ones, 100..990 in tens, 1000..9900 in hundreds, 10000..20000 in thousands.
    const Case cases[] = { { 20.0f, 20000.0f, 80 + 90 + 90 + 11 }, { 100.0f, 1000.0f, 90 + 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.max);
        Recorder context (400, 400);
        juce::Graphics g (context);
        paintLogFrequencyDial (g, { 50, 50, 240, 240 }, frequencySpec (c.min, c.max), 1000.0f, false);
        // Ticks come in two strengths of the same ink, so both alphas are added up to get the
        // whole scale.
        const auto ticks = context.fillsOfColour (logInk.withAlpha (0.9f)).size()
                           + context.fillsOfColour (logInk.withAlpha (0.55f)).size();
        EXPECT_EQ ((int) ticks, c.ticks);
    }
}

// With choices there is one tick for each; a continuous range gets a fixed number that grows with
// the knob's size, 11 at a width of 60 and 51 at 164. Both ends carry a tick, hence 10 and 50
// intervals.
TEST (InstrumentDials, KnobsTickEachChoiceOrTheirScale)
{
    struct Case
    {
        const char* what;
        ParameterSpec spec;
        float width;
        int ticks;
    };
    const Case cases[] = {
        { "two choices", choiceSpec (2), 60.0f, 2 },
        { "five choices", choiceSpec (5), 60.0f, 5 },
        { "continuous", frequencySpec (20.0f, 20000.0f), 60.0f, 11 },
        { "continuous, large", frequencySpec (20.0f, 20000.0f), 164.0f, 51 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        {
            // Each knob style gets its own recorder, so the ticks of one cannot be counted with
            // those of the other.
            Recorder context (400, 400);
            juce::Graphics g (context);
            paintInstrumentKnob (g, { 20, 20, c.width, c.width }, c.spec, c.spec.min, false, false, 0.0f,
                                 false, 0.78f);
            EXPECT_EQ ((int) context.fillsOfColour (darkInk.withAlpha (0.8f)).size(), c.ticks);
        }
        // The stepped style is checked only at the small size, where a continuous spec is expected
        // to give the same 11 ticks.
        if (c.width < 100.0f)
        {
            Recorder context (400, 400);
            juce::Graphics g (context);
            paintSteppedInstrumentKnob (g, { 20, 20, c.width, c.width }, c.spec, c.spec.min, false, false);
            EXPECT_EQ ((int) context.fillsOfColour (steppedTicks).size(), c.ticks);
        }
    }
}

// The first choice points right and the last points left, so the pointer turns anticlockwise over
// the top or clockwise underneath; only the two ends are fixed here.
TEST (InstrumentDials, TheAttenuatorPointsFromThreeToNineOClock)
{
    const auto& spec = getParameterSpec (kind::trioAg203, trioAg203Module::attenuator);
    // With a single choice the first and last value would both be 0, and the loop would demand two
    // angles for one value.
    ASSERT_GE (spec.choices.size(), 2);
    const auto control = getControlBounds (kind::trioAg203, trioAg203Module::attenuator);
    // The painter takes no rectangle, so the pivot is rebuilt from the control's bounds: centred
    // across, 68 below the top. Moving the pivot in the painter means changing this too.
    const juce::Point<float> centre (control.getCentreX(), control.getY() + 68.0f);
    const auto last = (float) (spec.choices.size() - 1);
    for (const auto& [value, angle] : { std::pair { 0.0f, pi / 2.0f }, std::pair { last, -pi / 2.0f } })
    {
        SCOPED_TRACE (value);
        Recorder context (600, 700);
        juce::Graphics g (context);
        paintTrioAttenuator (g, spec, value, false);
        const auto pointers = context.fillsOfColour (attenuatorPointer);
        ASSERT_EQ (pointers.size(), 1u);
        EXPECT_NEAR (angleOf (centre, pointers[0]->bounds), angle, 0.01f);
    }
}

TEST (InstrumentDials, TheModulationDotShowsTheLiveValueOnlyWhenModulated)
{
    const auto spec = frequencySpec (20.0f, 20000.0f);
    const Rect rect (20, 20, 60, 60);
    for (const bool modulated : { false, true })
    {
        Recorder context (200, 200);
        juce::Graphics g (context);
        // The knob's own value is at the bottom of the range and the live value at the top, so a
        // dot that followed the wrong one would land at the opposite end.
        paintInstrumentKnob (g, rect, spec, 20.0f, false, modulated, 20000.0f, false, 0.78f);
        const auto dots = context.fillsOfColour (modulationDot);
        ASSERT_EQ (dots.size(), modulated ? 1u : 0u);
        if (modulated)
        {
            // The last argument of the painter is the half sweep as a fraction of pi, so the
            // maximum lies at 0.78 * pi, about 140 degrees clockwise from the top.
            EXPECT_NEAR (angleOf (rect.getCentre(), dots[0]->bounds), 0.78f * pi, 0.01f);
        }
    }
}
} // namespace nodewharf
