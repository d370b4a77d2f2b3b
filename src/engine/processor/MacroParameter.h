#pragma once

#include "document/Patch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <optional>

namespace nodewharf
{
/** One of the 64 host parameters that expose the patch's macro slots. A host write only stores a pending
    value (bit 32 of `valueWord`) and schedules the processor's update, which moves the macro on the message
    thread. `refreshFromPatch` takes over the macro's name and position and, when the macro drives exactly
    one parameter over its full range or through a value list, that parameter's range, unit, steps and
    texts, so the host shows them. Host parameter id "Macro" + slot + 1; stored by hosts, never change. */
class MacroParameter : public juce::AudioProcessorParameterWithID
{
public:
    /** Bit 32 of `valueWord`: written by the host and not yet applied to the document. */
    static constexpr uint64_t pendingBit = uint64_t { 1 } << 32;

    /** Message thread. `slot` 0..63; `onHostChange` runs after every host write, on the host's thread. */
    MacroParameter (int slot, std::function<void()> onHostChange);
    ~MacroParameter() override;

    /** Any thread. The position 0..1. */
    float getValue() const override;
    /** Host threads. Stores the position clamped to 0..1 as pending and calls `onHostChange`; a value that is
        not finite changes nothing. */
    void setValue (float newValue) override;
    /** Any thread. Where the macro's one target gives its parameter's default value, for a host's reset: a
        value list's position of that value (0 when the list does not hold it), else the position along the
        target's range, held within 0..1. 0 for a macro without exactly one target. */
    float getDefaultValue() const override;
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float position, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** Message thread; allocates. Takes over what the host should show of macro slot `index` in `patch` and
        its position (unless a host value is still pending, which stays). True when anything the host shows
        besides the value changed, the default included. */
    bool refreshFromPatch (const Patch& patch);

    /** Message thread. Takes the pending host position and clears the pending flag; empty when none was
        pending. */
    std::optional<float> takePendingValue() noexcept;

    /** Message thread. Drops a pending host position. */
    void clearPending() noexcept;

    /** Message thread. Stores `position` as applied (not pending); the caller tells the host's listeners
        (`sendValueChangedMessageToListeners`) once it holds no lock. */
    void storeAppliedValue (float position);

    /** The macro slot, 0..63. */
    const int index;

private:
    /** Caller holds `lock`. */
    int stepCount() const;

    const std::function<void()> onHostChange;
    /** Bits 0 to 31 the position as float bits; `pendingBit` while a host value waits. */
    std::atomic<uint64_t> valueWord { 0 };

    // Guards the fields below; `refreshFromPatch` holds it only while comparing and storing.
    juce::CriticalSection lock;
    std::optional<ParameterSpec> targetSpec;
    std::optional<MacroTarget> valueListTarget;
    juce::String macroName;
    int32_t targetModuleId = 0;
    int32_t targetParameter = 0;
    float defaultPosition = 0.0f;

    JUCE_DECLARE_NON_COPYABLE (MacroParameter)
};
} // namespace nodewharf
