/*
 * Turns a control's kind, parameter and option number into the rectangle of that option, and a
 * point back into an option. Segments divide the control's interaction bounds; captions of rotary
 * selectors sit on an arc around the knob instead. Both hit tests walk the options through the
 * same bounds functions used for layout, so a change to a rectangle moves its click area with it.
 * Caption text feeds back into geometry, because a line break in it makes the caption's rectangle
 * taller. Nothing is stored between calls.
 */
#include "faces/model/ChoiceSegments.h"

#include "catalogue/entries/KindIndexes.h"
#include "faces/model/ControlPredicates.h"
#include "faces/model/ControlWidgets.h"
#include "faces/model/FaceAreas.h"
#include "faces/model/FaceValues.h"
#include "faces/model/KnobGrid.h"
#include "faces/model/SequencerAreas.h"

#include <array>
#include <cmath>

namespace nodewharf
{
using Rect = juce::Rectangle<float>;
using namespace kind;

namespace
{
int optionCount (Kind k, int n)
{
    return getParameterSpec (k, n).choices.size();
}

bool isTwoColumnWave (Kind k, int n)
{
    return (k == oscillator && n == oscillatorModule::wave) || (k == lfo && n == lfoModule::wave)
           || (k == complexOscillator && n == complexOscillatorModule::modWave);
}

bool hasRowsOf28 (Kind k, int n)
{
    switch (k)
    {
        case stepSequencer:
            return n == stepSequencerModule::direction;
        case ringModulator:
            return n == ringModulatorModule::shape;
        case combResonator:
            return n == combResonatorModule::polarity;
        case envelopeFollower:
            return n == envelopeFollowerModule::mode;
        case arpeggiator:
            return n == arpeggiatorModule::direction;
        case patternBuilder:
            return n == patternBuilderModule::direction;
        case random:
            return n == randomModule::motion;
        default:
            return false;
    }
}

// Gives short captions that replace the catalogue's choice names. The lists are bounds-checked by
// `pick`, and the attenuators compute theirs from the option, so option 3 reads "-30". An option
// outside the range gives an empty string.
juce::String fixedOptionText (Kind k, int n, int option)
{
    static const std::array<const char*, 6> noiseModes { "White\nwide",  "White\n20k",      "Pink",
                                                         "Pink\n-10 dB", "Ext.\n-3 dB/oct", "Compr.\nonly" };
    static const std::array<const char*, 7> speeds { "Off", "3", "10", "30", "100", "300", "1000" };
    const auto pick = [option] (const auto& list) {
        return option >= 0 && option < (int) list.size() ? juce::String (list[(size_t) option])
                                                         : juce::String();
    };

    if (k == bk1405 && n == bk1405Module::mode)
        return pick (noiseModes);
    if ((k == bk1405 && n == bk1405Module::speed) || (k == bk1024 && n == bk1024Module::speed))
        return pick (speeds);
    if ((k == trioAg203 && n == trioAg203Module::attenuator)
        || (k == bk1024 && n == bk1024Module::attenuator))
        return option >= 0 && option < getParameterSpec (k, n).choices.size() ? juce::String (-10 * option)
                                                                              : juce::String();
    return {};
}

// Must name the same parameters as fixedOptionText: one listed here but not handled there gets an
// empty caption, and one handled there but missing here shows its catalogue name.
bool hasFixedOptionTexts (Kind k, int n)
{
    return (k == bk1405 && (n == bk1405Module::mode || n == bk1405Module::speed))
           || (k == bk1024 && (n == bk1024Module::speed || n == bk1024Module::attenuator))
           || (k == trioAg203 && n == trioAg203Module::attenuator);
}

float optionLabelWidth (Kind k, int n)
{
    if (k == bk1405 && n == bk1405Module::mode)
        return 52.0f;
    if (k == bk1024)
        return n == bk1024Module::bandwidth ? 40.0f : 28.0f;
    if (k == bk2107)
        return 36.0f;
    return k == trioAg203 ? 23.0f : 28.0f;
}
} // namespace

Rect getRadioOptionBounds (Kind k, int n, int option)
{
    const auto w = getControlInteractionBounds (k, n);
    // These two kinds stack full-width buttons 28 high at a pitch of 36 or 32, leaving gaps of 8
    // or 4. Other groups get 24-unit squares against the right edge, 28 apart.
    if (k == bk2107 || k == par124a)
        return { w.getX(), w.getY() + (float) option * (k == par124a ? 36.0f : 32.0f), w.getWidth(), 28.0f };
    return { w.getRight() - 28.0f, w.getY() + 2.0f + 28.0f * (float) option, 24.0f, 24.0f };
}

Rect getChoiceSegmentBounds (Kind k, int n, int option, int d)
{
    const auto w = getControlInteractionBounds (k, n, 4, d);
    // At least 1, so that a parameter without choices does not divide by zero below.
    const auto count = (float) std::max (optionCount (k, n), 1);

    if (k == clockUtility && n == clockUtilityModule::ratio)
    {
        // Three columns and three rows with gaps of 4, hence the 8 taken off each side. A width of
        // 128 gives columns of 40, and option 4 lands in the middle cell, 44 from the left.
        const auto e = (w.getWidth() - 8.0f) / 3.0f, f = (w.getHeight() - 8.0f) / 3.0f;
        return { w.getX() + (float) (option % 3) * (e + 4.0f), w.getY() + (float) (option / 3) * (f + 4.0f),
                 e, f };
    }
    if (isButtonControl (k, n))
    {
        // The clock source lists Host before Free.
        const auto column = isClockSourceParam (k, n) ? 1 - option : option;
        const auto width = w.getWidth() / count;
        return { w.getX() + (float) column * width, w.getY(), width, w.getHeight() };
    }
    if (isSwitchControl (k, n))
    {
        // Option 0 keeps the top row while options 1 and 2 trade places: 3 - 1 = 2 and 3 - 2 = 1.
        // The drawing order therefore differs from the stored option number.
        const auto row =
            k == pitchShifter && n == pitchShifterModule::mode ? (option == 0 ? 0 : 3 - option) : option;
        const auto h = w.getHeight() / count;
        return { w.getX(), w.getY() + (float) row * h, w.getWidth(), h };
    }
    if (isTwoColumnWave (k, n))
    {
        // Two columns with a gap of 6; rows 35 high at a pitch of 41 leave the same gap. Option 3
        // is in the right column of the second row.
        const auto g = (w.getWidth() - 6.0f) / 2.0f;
        return { w.getX() + (g + 6.0f) * (float) (option % 2), w.getY() + 41.0f * (float) (option / 2), g,
                 35.0f };
    }
    if (k == samplePlayer && n == samplePlayerModule::mode)
        return { w.getX() + (float) option * w.getWidth() / 2.0f, w.getY(), w.getWidth() / 2.0f,
                 w.getHeight() };
    if (hasRowsOf28 (k, n))
        return { w.getX(), w.getY() + 28.0f * (float) option, w.getWidth(), 28.0f };
    return getRadioOptionBounds (k, n, option);
}

int hitTestChoiceSegment (Kind k, int n, juce::Point<float> point, int d)
{
    if (! isSegmentedChoice (k, n))
        return -1;
    // Half-open rectangles give a point on an edge shared by two segments to the one on its right
    // or below, so the order of the loop does not decide it.
    for (int option = 0; option < optionCount (k, n); ++option)
        if (containsHalfOpen (getChoiceSegmentBounds (k, n, option, d), point))
            return option;
    return -1;
}

juce::String getInstrumentOptionLabels (Kind k, int n, int option)
{
    if (hasFixedOptionTexts (k, n))
        return fixedOptionText (k, n, option);
    constexpr int lastOption = 5;
    if (k == bk1024 && n == bk1024Module::bandwidth && option == lastOption)
        return "Wide\nnoise";
    if (k == bk2107 && option == lastOption)
        return "Max.\n45 dB";
    return getParameterSpec (k, n).choices[option];
}

Rect getOptionLabelBounds (Kind k, int n, int option)
{
    if (! hasOptionCaptions (k, n))
        return {};

    const auto knob = getKnobBounds (k, n);
    const auto count = optionCount (k, n);
    // The option's place along the arc, 0 for the first and 1 for the last. A single option stays
    // at 0 and avoids dividing by zero.
    const auto t = count > 1 ? (float) option / (float) (count - 1) : 0.0f;
    const auto pi = juce::MathConstants<float>::pi;
    // Angle 0 points straight up and grows clockwise. The first form runs from the right over the
    // top to the left, so its options go anticlockwise; the other runs clockwise from about -137
    // to +137 degrees. With seven options, option 3 has t = 0.5 and sits above the knob in both.
    const auto angle = k == trioAg203 ? (0.5f - t) * pi : (1.52f * t - 0.76f) * pi;
    const auto radius = k == bk1405 && n == bk1405Module::mode ? 43.0f : k == trioAg203 ? 49.0f : 40.0f;

    auto centre = juce::Point<float> (knob.getCentreX() + radius * std::sin (angle),
                                      knob.getCentreY() - radius * std::cos (angle));
    // With six options, t is 0.8 and the angle about 82 degrees, so this wide caption lies almost
    // level with the knob's centre; the shift takes it 6 units further out.
    constexpr int shiftedOption = 4;
    if (k == bk1405 && n == bk1405Module::mode && option == shiftedOption)
        centre.x += 6.0f;

    // Read from the caption itself, so adding or removing a line break there also changes the
    // height and the click area here.
    const auto twoLines = getInstrumentOptionLabels (k, n, option).containsChar ('\n');
    const auto height = twoLines ? 22.0f : k == trioAg203 ? 11.0f : 12.0f;
    return Rect (optionLabelWidth (k, n), height).withCentre (centre);
}

int hitTestOptionLabel (Kind k, int n, juce::Point<float> point)
{
    if (! hasOptionCaptions (k, n))
        return -1;
    for (int option = 0; option < optionCount (k, n); ++option)
        if (containsHalfOpen (getOptionLabelBounds (k, n, option), point))
            return option;
    return -1;
}
} // namespace nodewharf
