/*
 * Turns raw parameter values, gains and frequencies into the texts, indexes, colours and fractions
 * that a face draws. The functions keep no changing state, so they can be called in any order. The
 * parameter queries go through one descriptor choice, and the note texts share one table of names
 * and the same 0..127 range. Odd input is caught before a conversion or table lookup and gives an
 * empty text, -1 or a value at the end of the range.
 */
#include "faces/model/FaceValues.h"

#include "catalogue/CountedDescriptors.h"
#include "catalogue/KindTraits.h"
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/ValueTexts.h"
#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/KindIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "dsp/Rounding.h"
#include "kit/painting/EditorPalette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nodewharf
{
namespace
{
constexpr std::array<const char*, 12> pitchClassNames { "C",  "C#", "D",  "D#", "E",  "F",
                                                        "F#", "G",  "G#", "A",  "A#", "B" };
constexpr int highestNote = 127;

// Picks the largest variant for kinds whose parameter list grows with their size, so an index on a
// high channel still finds its spec.
const ModuleDescriptor& faceDescriptor (Kind k)
{
    if (isMixerKind (k) || k == kind::cvMixer)
        return *findModuleDescriptor (k, mixerMaxChannels);
    if (k == kind::gateButtons)
        return *getGateButtonsDescriptor (gateButtonsModule::maxButtons);
    return *findModuleDescriptor (k, 0, false);
}
} // namespace

const ParameterSpec& getParameterSpec (Kind k, int param)
{
    // Static, because the function returns a reference that must outlive the call.
    static const ParameterSpec none;
    const auto& parameters = faceDescriptor (k).parameters;
    // The size is cast to int so that a negative index compares as negative and gets the empty
    // spec.
    return param >= 0 && param < (int) parameters.size() ? parameters[(size_t) param] : none;
}

bool hasParameterFace (Kind k, int param, uint32_t fact)
{
    return (getParameterSpec (k, param).face & fact) != 0;
}

juce::String getParameterCaption (const juce::String& text, int style)
{
    return style == labelStyle::descriptive && text == "CV" ? juce::String ("Control") : text;
}

juce::uint32 getNoiseColour (int colourIndex)
{
    const std::array<juce::Colour, 3> noiseColours { ui::palette::brightText, ui::palette::pinkNoise,
                                                     ui::palette::brownNoise };
    return noiseColours[(size_t) std::clamp (colourIndex, 0, (int) noiseColours.size() - 1)].getARGB();
}

double frequencyToMidiNote (double frequency)
{
    // 440 Hz is note 69 and each doubling adds 12, so 880 Hz gives 81. The lower bound keeps zero
    // and negative frequencies out of the logarithm.
    return 12.0 * std::log2 (std::max (frequency, 0.001) / 440.0) + 69.0;
}

juce::String formatNoteName (double frequency)
{
    // Tested before any rounding, so that no NaN or infinity is ever converted to an integer.
    if (! std::isfinite (frequency))
        return {};
    const auto note = frequencyToMidiNote (frequency);
    const auto nearest = roundHalfEven (note);
    // The range applies to the rounded note, so 127.4 still passes as 127.
    if (! (nearest >= 0.0 && nearest <= (double) highestNote))
        return {};

    const auto r = (int) nearest;
    // Cents run from -50 to +50 around the nearest note. For 450 Hz the note is about 69.39, which
    // leaves 39 cents and reads "A4 +39c".
    const auto cents = (int) roundHalfEven ((note - nearest) * 100.0);
    return juce::String (pitchClassNames[(size_t) (r % 12)]) + juce::String (r / 12 - 1) + " "
           + (cents >= 0 ? "+" : "") + juce::String (cents) + "c";
}

juce::String formatMidiNoteName (int note)
{
    if (note < 0 || note > highestNote)
        return {};
    return juce::String (pitchClassNames[(size_t) (note % 12)]) + juce::String (note / 12 - 1);
}

juce::String formatLevelText (float level, float unitSwitch)
{
    if (unitSwitch < 0.5f)
        return ui::formatCompactNumber (level * 100.0) + "%";
    // Written as a negation so that a NaN takes the silence text along with zero and negative
    // levels.
    if (! (level > 0.0f))
        return juce::String::fromUTF8 ("-\xe2\x88\x9e dB");
    const auto text = ui::formatCompactNumber (20.0 * std::log10 ((double) level));
    // A level just above unity whose text comes out as "0" gets no plus sign.
    return (level > 1.0f && text != "0" ? "+" : "") + text + " dB";
}

float meterFraction (float gain)
{
    // Zero, negative and NaN gains go straight to -60 dB without reaching the logarithm. A gain of
    // 0.1 is -20 dB, which gives 40 / 60, about 0.67.
    const float db = gain > 0.0f ? std::max (20.0f * std::log10 (gain), -60.0f) : -60.0f;
    return juce::jlimit (0.0f, 1.0f, (db + 60.0f) / 60.0f);
}

int stepIndexForParam (Kind k, int param)
{
    if (k == kind::euclidean)
    {
        using namespace euclideanModule;
        return param >= firstNote && param < firstNote + stepCount ? param - firstNote : -1;
    }

    using namespace stepSequencerModule;
    // The step pitches lie in two separate runs of parameters. The second run continues the count,
    // so `firstTrailingNote` itself is step `leadingSteps`.
    if (param >= firstLeadingNote && param < firstLeadingNote + leadingSteps)
        return param - firstLeadingNote;
    if (param >= firstTrailingNote && param < firstTrailingNote + stepCount - leadingSteps)
        return param - firstTrailingNote + leadingSteps;
    return -1;
}

int gateIndexForParam (int param)
{
    using namespace stepSequencerModule;
    // The gates are split in two runs like the pitches, and both functions must give the same step
    // number for one step.
    if (param >= firstLeadingGate && param < firstLeadingGate + leadingSteps)
        return param - firstLeadingGate;
    if (param >= firstTrailingGate && param < firstTrailingGate + stepCount - leadingSteps)
        return param - firstTrailingGate + leadingSteps;
    return -1;
}

bool springsExcited (const ModuleDisplaySnapshot& block, const ModuleRecord& module, bool live)
{
    constexpr int mostSprings = 6;
    if (! live || block.moduleId == 0)
        return false;
    // The count bounds the range searched below, so it is clamped to 1..6 whatever the stored
    // value.
    const auto n =
        std::clamp ((int) std::lround (module.values[springReverbModule::springs]), 1, mostSprings);
    // A value that is not a number counts as moving, as it is not 0.
    return std::any_of (block.channelMeters.begin(), block.channelMeters.begin() + n,
                        [] (float e) { return ! (e == 0.0f); });
}

float pitchShifterWindow (int mode, const ModuleDisplaySnapshot& block, bool live)
{
    constexpr float balancedWindowMs = 24.0f, qualityWindowMs = 48.0f;
    const auto reported = block.inputValues[pitchShifterModule::latencyReadout];
    // A NaN fails this comparison too and falls back to the fixed window.
    if (live && block.moduleId != 0 && reported > 0.0f)
        return reported;
    return mode == 2 ? balancedWindowMs : mode == 1 ? qualityWindowMs : 0.0f;
}

int pitchShifterWindowMode (float modeValue)
{
    // The thresholds lie halfway between the codes, so 1.4 gives 1; a NaN fails both tests and
    // gives 0.
    return modeValue >= 1.5f ? 2 : modeValue >= 0.5f ? 1 : 0;
}
} // namespace nodewharf
