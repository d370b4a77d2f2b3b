#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace torvel
{
/** The framework's on/off host parameter: values 0 and 1 with two value labels. Starts at 1 ("on"). */
class TorvelParameterBool : public juce::RangedAudioParameter
{
public:
    /** Called after every `setValue` with the parameter's name and its new value. Host threads. */
    using ChangeCallback = std::function<void (const juce::String& name, float value)>;

    /** The identifier loses its spaces; `labels` are the texts of off and on. */
    TorvelParameterBool (const juce::ParameterID& identifier, const juce::String& name,
                         ChangeCallback onChange, const juce::StringArray& labels);
    ~TorvelParameterBool() override;

    /** Any thread. 0..1. */
    float getValue() const override;
    /** Host threads. Stores `value`, then calls the change callback. */
    void setValue (float value) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    /** The label of on for every value from 0.5 up, of off below. */
    juce::String getText (float value, int maximumLength) const override;
    /** 1 for "on", "yes", "true", "enable", "enabled" (any case), 0 for their opposites, else whether the
        text reads as a non-zero integer. */
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

private:
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f, 1.0f };
    const juce::StringArray valueLabels;
    const ChangeCallback changeCallback;
    std::atomic<float> value { 1.0f };
    const float defaultValue = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (TorvelParameterBool)
};
} // namespace torvel
