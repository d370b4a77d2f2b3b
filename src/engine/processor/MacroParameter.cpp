/*
 * Presents one macro slot to the host as a parameter. The position lives in `valueWord`, a
 * lock-free 64-bit atomic that joins the float with a pending flag: the host's `setValue` raises
 * the flag, and `takePendingValue` lowers it when the processor moves the value into the document.
 * What the host reads as name, unit, steps and text comes from fields guarded by `lock`, which
 * `refreshFromPatch` rebuilds from the patch. A macro whose single target can be shown as one
 * parameter takes on that parameter's look; otherwise it reads as a percentage.
 */
#include "engine/processor/MacroParameter.h"

#include "catalogue/ValueTexts.h"
#include "document/DisplayNames.h"
#include "document/RecordHelpers.h"

#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
uint64_t packValue (float position, bool pending) noexcept
{
    uint32_t bits = 0;
    std::memcpy (&bits, &position, sizeof bits);
    // The float's bits fill the lower 32, so `pendingBit` has to lie above them. Sharing one word
    // means value and flag can never be seen out of step.
    return (uint64_t) bits | (pending ? MacroParameter::pendingBit : 0);
}

float unpackValue (uint64_t word) noexcept
{
    const auto bits = (uint32_t) (word & 0xFFFFFFFFu);
    float position = 0.0f;
    std::memcpy (&position, &bits, sizeof position);
    return position;
}

bool sameShownSpec (const std::optional<ParameterSpec>& a, const std::optional<ParameterSpec>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (! a)
        return true;
    // The default value is not compared here; `refreshFromPatch` compares the resulting default
    // position itself.
    return a->name == b->name && a->unit == b->unit && a->min == b->min && a->max == b->max
           && a->choices == b->choices && a->stepped == b->stepped;
}

/** The position a host resets the macro to: where its one target gives its parameter's default (the
    shown value list's position of it, 0 when not listed). A macro of any other number of targets resets
    to 0. */
float defaultPositionOf (const std::vector<MacroTarget>& targets, const Patch& patch,
                         const std::optional<ParameterSpec>& shownSpec,
                         const std::optional<MacroTarget>& shownValueList)
{
    if (shownSpec && shownValueList)
        return shownValueList->findListPosition (shownSpec->defaultValue).value_or (0.0f);
    if (targets.size() != 1)
        return 0.0f;
    const auto& target = targets[0];
    const auto* module = findModuleById (patch, target.moduleId);
    const auto* spec = module != nullptr ? target.getParameterSpec (*module) : nullptr;
    const auto from = target.effectiveStart(), to = target.effectiveEnd();
    // Equal ends would make the division below divide by zero.
    if (spec == nullptr || target.values.hasSelection() || from == to)
        return 0.0f;
    // The sweep is straight in the parameter's normalised position.
    return juce::jlimit (0.0f, 1.0f, (spec->convertTo0to1 (spec->defaultValue) - from) / (to - from));
}
} // namespace

MacroParameter::MacroParameter (int slot, std::function<void()> hostChange)
    : juce::AudioProcessorParameterWithID (juce::ParameterID ("Macro" + juce::String (slot + 1), 1),
                                           "Macro " + juce::String (slot + 1))
    , index (slot)
    , onHostChange (std::move (hostChange))
{
}

MacroParameter::~MacroParameter() = default;

float MacroParameter::getValue() const
{
    return unpackValue (valueWord.load());
}

void MacroParameter::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;
    // A newer host value replaces one not yet taken, so only the latest reaches the document.
    valueWord.exchange (packValue (juce::jlimit (0.0f, 1.0f, newValue), true));
    if (onHostChange)
        onHostChange();
}

float MacroParameter::getDefaultValue() const
{
    const juce::ScopedLock sl (lock);
    return defaultPosition;
}

juce::String MacroParameter::getName (int maximumLength) const
{
    const juce::ScopedLock sl (lock);
    // The user's own name wins, then the shown parameter's, then the numbered fallback, which
    // counts from 1.
    auto shown = macroName.isNotEmpty() ? macroName
                 : targetSpec           ? targetSpec->name
                                        : "Macro " + juce::String (index + 1);
    return shown.substring (0, maximumLength);
}

juce::String MacroParameter::getLabel() const
{
    const juce::ScopedLock sl (lock);
    return targetSpec ? targetSpec->unit : juce::String();
}

// Reads the guarded fields without locking; the caller must hold `lock`.
int MacroParameter::stepCount() const
{
    if (targetSpec && ! valueListTarget)
    {
        if (! targetSpec->choices.isEmpty())
            return targetSpec->choices.size();
        if (targetSpec->stepped)
            return (int) std::lround (targetSpec->max - targetSpec->min) + 1;
    }
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

int MacroParameter::getNumSteps() const
{
    const juce::ScopedLock sl (lock);
    return stepCount();
}

bool MacroParameter::isDiscrete() const
{
    const juce::ScopedLock sl (lock);
    return targetSpec && ! valueListTarget && (targetSpec->stepped || ! targetSpec->choices.isEmpty())
           && std::trunc (targetSpec->min) < std::trunc (targetSpec->max) + 1.0f;
}

bool MacroParameter::isBoolean() const
{
    const juce::ScopedLock sl (lock);
    // True for two choices or a stepped range such as 0..1.
    return stepCount() == 2;
}

juce::String MacroParameter::getText (float position, int maximumLength) const
{
    const juce::ScopedLock sl (lock);
    juce::String text;
    if (targetSpec)
    {
        const auto v = valueListTarget ? valueListTarget->listValueAt (position)
                                       : targetSpec->convertFrom0to1 (position);
        text = targetSpec->valueToText (v);
    }
    else
    {
        // Without a shown parameter the position reads as a percentage: 0.25 is formatted as 25.
        text = ui::formatCompactNumber ((double) position * 100.0) + "%";
    }
    return text.substring (0, maximumLength);
}

float MacroParameter::getValueForText (const juce::String& text) const
{
    const juce::ScopedLock sl (lock);
    if (targetSpec && valueListTarget)
    {
        if (const auto parsed = targetSpec->textToValue (text))
            if (const auto position = valueListTarget->findListPosition (*parsed))
                return *position;
        // Text that does not parse, or names a value outside the list, answers the current
        // position and so leaves the macro where it is.
        return getValue();
    }
    if (targetSpec)
        return targetSpec->convertTo0to1 (targetSpec->textToValue (text).value_or (0.0f));

    // The leading number counts as a percentage: "37%" gives 0.37, "150" is capped at 1 and a
    // negative number gives 0.
    const auto n = text.getDoubleValue();
    if (! std::isfinite (n) || n / 100.0 < 0.0)
        return 0.0f;
    return (float) juce::jmin (1.0, n / 100.0);
}

bool MacroParameter::refreshFromPatch (const Patch& patch)
{
    const auto& macro = patch.macros[(size_t) index];
    auto targets = macro.targets;
    // Resolved on a local copy; the patch itself is not altered.
    if (targets.size() == 1)
        if (const auto* module = findModuleById (patch, targets[0].moduleId))
            targets[0] = macroTargetsResolvedCopy (macro, targets[0], *module);

    // Only a single target that the host can show as one parameter is exposed.
    std::optional<MacroTarget> exposed;
    bool asValueList = false;
    if (targets.size() == 1)
    {
        const auto& target = targets[0];
        if (target.values.mode == MacroValueList::listInUse && target.values.hasSelection())
        {
            exposed = target;
            asValueList = true;
        }
        else if (target.isFullRange())
        {
            exposed = target;
        }
    }

    std::optional<ParameterSpec> newSpec;
    std::optional<MacroTarget> newValueList;
    int32_t newModuleId = 0, newParameter = 0;
    if (exposed)
    {
        // If the module is gone or the index is out of range, the new fields stay empty and the
        // macro falls back to a percentage.
        if (const auto* module = findModuleById (patch, exposed->moduleId))
        {
            const auto& descriptor = *getModuleDescriptor (*module);
            if (exposed->parameterIndex >= 0
                && (size_t) exposed->parameterIndex < descriptor.parameters.size())
            {
                if (const auto* spec = exposed->getParameterSpec (*module))
                {
                    newModuleId = exposed->moduleId;
                    newParameter = exposed->parameterIndex;
                    newSpec = *spec;
                    // The label enters the name before the comparison below, so relabelling the
                    // module can count as a change for the host.
                    newSpec->name = appendDashedSuffix (newSpec->name, module->customLabel);
                    if (asValueList)
                        newValueList = exposed;
                }
            }
        }
    }

    // Uses the resolved targets, so a single target with a partial sweep still yields a default
    // although it is not exposed.
    const auto newDefault = defaultPositionOf (targets, patch, newSpec, newValueList);
    bool changed = false;
    {
        const juce::ScopedLock sl (lock);
        // Compared before the moves below empty the new values. A changed position is not part of
        // the answer, as it is reported separately.
        changed = macroName != macro.name || targetModuleId != newModuleId || targetParameter != newParameter
                  || valueListTarget != newValueList || ! sameShownSpec (targetSpec, newSpec)
                  || defaultPosition != newDefault;
        defaultPosition = newDefault;
        targetSpec = std::move (newSpec);
        valueListTarget = std::move (newValueList);
        macroName = macro.name;
        targetModuleId = newModuleId;
        targetParameter = newParameter;
    }

    const auto position = macro.targets.empty() ? 0.0f : macro.value;
    auto word = valueWord.load();
    // A pending host value takes precedence over the patch. If the host writes between the load
    // and the exchange, the exchange fails and its newer value stays.
    if ((word & pendingBit) == 0 && unpackValue (word) != position
        && valueWord.compare_exchange_strong (word, packValue (position, false)))
        sendValueChangedMessageToListeners (position);
    return changed;
}

std::optional<float> MacroParameter::takePendingValue() noexcept
{
    auto word = valueWord.load();
    while ((word & pendingBit) != 0)
        if (valueWord.compare_exchange_weak (word, word & ~pendingBit))
            return unpackValue (word);
    return std::nullopt;
}

void MacroParameter::clearPending() noexcept
{
    takePendingValue();
}

void MacroParameter::storeAppliedValue (float position)
{
    // Stores unconditionally with the flag down, so a host value still waiting is overwritten.
    valueWord.store (packValue (position, false));
}
} // namespace nodewharf
