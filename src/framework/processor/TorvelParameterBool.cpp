/*
 * Keeps an on/off parameter as a float that is stored exactly as given, not rounded to 0 or 1;
 * only turning it into a label applies the 0.5 threshold. Text converted back gives exactly 0 or
 * 1.
 */
#include "framework/processor/TorvelParameterBool.h"

namespace torvel
{
namespace
{
juce::ParameterID withoutSpaces (const juce::ParameterID& identifier)
{
    // "Filter On" becomes "FilterOn", so identifiers that differ only in spaces end up the same.
    return { identifier.getParamID().removeCharacters (" "), identifier.getVersionHint() };
}

bool textToBool (const juce::String& text)
{
    const auto lower = text.toLowerCase();
    for (const auto* word : { "on", "yes", "true", "enable", "enabled" })
        if (lower == word)
            return true;
    for (const auto* word : { "off", "no", "false", "disable", "disabled" })
        if (lower == word)
            return false;
    // Any other text is read as a whole number: "2" gives true, while "0", "0.7" and "maybe" give
    // false.
    return lower.getIntValue() != 0;
}
} // namespace

TorvelParameterBool::TorvelParameterBool (const juce::ParameterID& identifier,
                                          const juce::String& parameterName, ChangeCallback onChange,
                                          const juce::StringArray& labels)
    : juce::RangedAudioParameter (withoutSpaces (identifier), parameterName)
    , valueLabels (labels)
    , changeCallback (std::move (onChange))
{
    jassert (valueLabels.size() == 2);
}

TorvelParameterBool::~TorvelParameterBool() = default;

float TorvelParameterBool::getValue() const
{
    return value.load();
}

void TorvelParameterBool::setValue (float newValue)
{
    // Stored before the callback runs, so a callback that reads the parameter sees the new value.
    // It runs on the calling thread, even when the value is unchanged.
    value.store (newValue);
    if (changeCallback)
        changeCallback (getName (50), getValue());
}

// clang-format off
float TorvelParameterBool::getDefaultValue() const { return defaultValue; }
int TorvelParameterBool::getNumSteps() const { return 2; }
bool TorvelParameterBool::isDiscrete() const { return true; }
bool TorvelParameterBool::isBoolean() const { return true; }
// clang-format on

juce::String TorvelParameterBool::getText (float v, int maximumLength) const
{
    return valueLabels[v >= 0.5f ? 1 : 0].substring (0, maximumLength);
}

float TorvelParameterBool::getValueForText (const juce::String& text) const
{
    return textToBool (text) ? 1.0f : 0.0f;
}

const juce::NormalisableRange<float>& TorvelParameterBool::getNormalisableRange() const
{
    return range;
}
} // namespace torvel
