/*
 * Turns a module's raw parameter values into bounded display settings, gives each input its colour
 * and converts levels to decibels for the painters.
 */
#include "faces/VisualizerSettings.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "dsp/Rounding.h"

#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
const std::array<juce::Colour, visualizerModule::channelCount> defaultInputColours {
    juce::Colour (0xff80e5cf), juce::Colour (0xfff5b57e), juce::Colour (0xffb9a0ff),
    juce::Colour (0xffed83b6), juce::Colour (0xffe8dc70), juce::Colour (0xff70b6ff)
};

/** Each palette after the default turns the hue round from its own start. */
struct HuePalette
{
    float hueStart, saturation;
};
const std::array<HuePalette, 3> huePalettes { { { 0.48f, 0.72f }, { 0.02f, 0.72f }, { 0.54f, 0.5f } } };

// visualizerLevelHeight repeats the 84 of `floorDb`; the two must change together, or silence no
// longer lands on height 0.
constexpr float floorDb = -84.0f, silentGainDb = -100.0f;
} // namespace

VisualizerSettings readVisualizerSettings (const ModuleRecord& module)
{
    using namespace visualizerModule;
    const auto& v = module.values;
    VisualizerSettings s;
    s.mode = juce::jlimit (0, visualizerMode::count - 1, roundedValue (v[visualizerModule::mode]));
    // The -1000 moves JUCE's own cut-off out of the way, so the test against `silentGainDb` alone
    // decides what is silent.
    s.gain = v[gain] <= silentGainDb ? 0.0f : juce::Decibels::decibelsToGain (v[gain], -1000.0f);
    s.palette = juce::jlimit (0, 3, roundedValue (v[palette]));
    s.detail = juce::jlimit (1.0f, 12.0f, v[detail]);
    s.glow = juce::jlimit (0.0f, 1.0f, v[glow]);
    s.motion = v[motion];
    s.hold = v[hold] > 0.5f;
    s.dotMatrix = roundedValue (v[spectrumStyle]) == 1;
    return s;
}

juce::Colour getVisualizerInputColour (int input, int palette)
{
    const int i = juce::jlimit (0, visualizerModule::channelCount - 1, input);
    const int p = juce::jlimit (0, (int) huePalettes.size(), palette);
    if (p == 0)
        return defaultInputColours[(size_t) i];
    const auto& hues = huePalettes[(size_t) (p - 1)];
    // Inputs stand a sixth of the hue circle apart, and dropping the whole turns wraps them: input
    // 4 of palette 3 is 4 / 6 + 0.54 = 1.207, so 0.207.
    const float hue = (float) i / 6.0f + hues.hueStart;
    return juce::Colour (hue - std::floor (hue), hues.saturation, 1.0f, 1.0f);
}

float visualizerLevelDb (float level)
{
    // The test keeps zero and negative levels away from the logarithm. A level of 0.5 gives about
    // -6 dB; 0.00001 would be -100 and stops at -84.
    return level > 0.0f ? std::max (20.0f * std::log10 (level), floorDb) : floorDb;
}
} // namespace nodewharf
