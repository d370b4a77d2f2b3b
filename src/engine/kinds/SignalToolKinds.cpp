/*
 * Answers the graph compile step's questions about the signal tools: which inputs adopt their
 * source's signal kind, which outputs carry a pair, and what state a voice needs or keeps. The
 * pair functions take a bit mask of paired inputs and return a mask of paired outputs, which has
 * to agree with what the render arms write.
 */
#include "engine/kinds/SignalToolKinds.h"

#include "catalogue/entries/CountedIndexes.h"
#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/Rounding.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/runtime/ModuleRuntime.h"

namespace nodewharf
{
bool logicComparatorTakesSourceSignal (int input) noexcept
{
    return input == logicComparatorModule::a || input == logicComparatorModule::b;
}

bool sampleHoldTakesSourceSignal (int input) noexcept
{
    return input == sampleHoldModule::input;
}

bool sequentialSwitchTakesSourceSignal (int input) noexcept
{
    // Works by range, so clock, reset and select must stay contiguous, with signal inputs on
    // either side.
    return input < sequentialSwitchModule::clock || input > sequentialSwitchModule::select;
}

uint64_t sampleHoldPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    using namespace sampleHoldModule;
    // Bypassed, the arm copies the input straight to the output, so only a paired input makes a
    // pair.
    return module.bypassed && ! hasBit (paired, input) ? 0 : bitOf (hold);
}

uint64_t sequentialSwitchPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    using namespace sequentialSwitchModule;
    const int selectable = module.bypassed ? 1 : roundHalfEvenInRange (module.values[steps], 1, maxInputs);
    // With steps at 3, inputs 0 to 2 are checked and a pair on input 3 is ignored.
    for (int i = 0; i < selectable; ++i)
        if (hasBit (paired, signalInput (i)))
            return bitOf (out);
    return 0;
}

uint64_t signalMathPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    using namespace signalMathModule;
    // Bypass passes A alone, so a pair on B then counts for nothing.
    return hasBit (paired, a) || (! module.bypassed && hasBit (paired, b)) ? bitOf (out) : 0;
}

uint64_t rectifierPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    // The modes from "To Unipolar" on give a plain control value.
    using namespace rectifierModule;
    const bool pairs = hasBit (paired, input) && (module.bypassed || module.values[mode] < 4.0f);
    return pairs ? bitOf (out) : 0;
}

void setUpClockUtilityState (GraphEngine::Runtime& state, const RuntimeModule& module, double)
{
    // The pointer stays null here, and the render arm answers null with zeros on its outputs.
    if (module.bypassed)
        return;
    state.signalTools.clockUtility = std::make_unique<ClockUtilityState>();
    state.signalTools.clockUtility->chanceRandom =
        clockUtilityChanceSeed (module.moduleId, module.voiceIndex);
}

bool snapshotSwitchKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    return RuntimeModule::sameInputTopology (old, module);
}
} // namespace nodewharf
