/*
 * Connects the output, input and Host modules to the engine outside the per-sample code. Settings
 * are first copied from a module's record into its RuntimeModule, and the state set-up then reads
 * them from there, so a plug-in has to be in the module before its bridge can be built. After a
 * block, the publish functions turn the peaks and sums of squares gathered by the render arms into
 * decaying meters. Output and sidechain meters carry over in the voice's state, while multi-out
 * meters carry over in the published slot itself.
 */
#include "engine/kinds/HostIoKinds.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/InputOutputIndexes.h"
#include "dsp/DecibelGain.h"
#include "dsp/KindConversions.h"
#include "engine/runtime/ModuleRuntime.h"
#include "hosting/HostedPluginAudio.h"
#include "plugin/LinkedEdition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nodewharf
{
namespace
{
/** A mean square moved towards `previous` with the attack coefficient while it rises, else the release. */
double smoothMeanSquare (double sum, int samples, double previous, double attack, double release) noexcept
{
    // The cap keeps an infinite sum within float range, since callers store the result as float.
    // The coefficient is the share of the old value that stays: previous 0.04, new 0.01 and
    // release 0.9 give 0.01 + 0.03 * 0.9 = 0.037.
    const auto ms = std::min (sum / (double) samples, (double) std::numeric_limits<float>::max());
    return ms + (previous - ms) * (previous < ms ? attack : release);
}

/** Audio thread. The output and sidechain input meters of the shown voice's state, from 0 when `restart`. */
void publishOutputMeters (SlotPublisher& p, bool restart) noexcept
{
    if (p.state == nullptr)
        return;
    const auto& first = p.first;
    const auto blockLength = p.pass.blockLength;
    auto& meter = p.state->render.outputMeter;
    if (restart)
        meter = {};
    if (first.metered)
    {
        // A new peak shows at once and an old one fades: 0.8 held with a decay of 0.9 gives 0.72,
        // which wins over a block peak of 0.5.
        meter.peakLeft = std::max (first.peakLeft, (float) (meter.peakLeft * p.peakDecay));
        meter.peakRight = std::max (first.peakRight, (float) (meter.peakRight * p.peakDecay));
        meter.meanSquareLeft = (float) smoothMeanSquare (first.sumSquares[0], blockLength,
                                                         meter.meanSquareLeft, p.attack, p.release);
        meter.meanSquareRight = (float) smoothMeanSquare (first.sumSquares[1], blockLength,
                                                          meter.meanSquareRight, p.attack, p.release);
    }
    else
        meter = {};
    auto& slot = p.slot;
    slot.busMeterSummary[0] = meter.peakLeft;
    slot.busMeterSummary[1] = meter.peakRight;
    // The state keeps mean squares, as smoothing works on power; the slot gets their roots, the
    // RMS.
    slot.busMeterSummary[2] = std::sqrt (std::max (meter.meanSquareLeft, 0.0f));
    slot.busMeterSummary[3] = std::sqrt (std::max (meter.meanSquareRight, 0.0f));
}
} // namespace

void applyHostSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& record = setup.record;
    module.hostedPlugin = record.hostedPlugin;
    module.hostBufferSize = record.hostBufferSize;
    if (record.hostedPlugin != nullptr && ! record.bypassed)
        module.hostIo.hostCvAssignments = record.hostCvAssignments;
    // Input 2 patched and assigned adds 1 << 2 = 4. The mask can be set for a bypassed module
    // whose assignments stay empty; renderHostModule passes audio through before reading either.
    for (int n = 0; n < hostModule::cvCount; ++n)
        if (setup.isPatched (hostModule::cvInput (n))
            && ((hostCvInputMask (record.hostCvAssignments) >> n) & 1u) != 0)
            module.hostIo.hostCvMask |= 1 << n;
}

void setUpOutputState (GraphEngine::Runtime& state, const RuntimeModule& module, double)
{
    // Starts the Mix ramp at its setting, so the first samples don't glide there from another
    // blend.
    if (isEffectEditionLinked())
        state.fadeRamps[0].setCurrentAndTargetValue (module.values[outputModule::mix]);
}

void setUpHostState (GraphEngine::Runtime& state, const RuntimeModule& module, double)
{
    // Without a plug-in the bridge stays null, and renderHostModule takes that as its cue to pass
    // L and R through.
    if (module.hostedPlugin == nullptr)
        return;
    state.hostIo.hostAudio = std::make_unique<HostedPluginAudio> (module.hostBufferSize);
    state.hostedPlugin = module.hostedPlugin;
    state.hostedPlugin->acquireForRuntime();
}

void updateHostIoForSampleRate (RuntimeModule& module, double, double) noexcept
{
    // The outputs' level and the inputs' gain come first.
    static_assert ((int) multiOutModule::level == outputModule::level
                   && (int) audioInputModule::gain == outputModule::level
                   && (int) sidechainInputModule::gain == outputModule::level);
    // Worked out once here because levelGain takes it as the ramp's target on each sample without
    // a morph, and renderOutputSpan compares the ramp with it.
    module.outputGain = gainAboveFloor (module.values[outputModule::level]);
}

void publishOutputSlot (SlotPublisher& p) noexcept
{
    publishOutputMeters (p, false);
    publishStandardWords (p);
}

void publishSidechainInputSlot (SlotPublisher& p) noexcept
{
    publishOutputMeters (p, ! p.continuing);
    publishStandardWords (p);
}

void publishMultiOutSlot (SlotPublisher& p) noexcept
{
    const auto& first = p.first;
    auto& slot = p.slot;
    const auto& buses = p.pass.buses;
    const auto blockLength = p.pass.blockLength;
    // Must be read before busMetersOn is overwritten below, as it asks whether the previous
    // publish was metered.
    const bool carry = p.sameModule && slot.busMetersOn != 0 && ! p.pass.firstCopyBlock;
    slot.busMetersOn = first.metered ? 1 : 0;
    std::array<float, 4> summary {};
    for (int b = 0; b < renderBusCount; ++b)
        for (int c = 0; c < 2; ++c)
        {
            const auto j = (size_t) (2 * b + c);
            if (buses[(size_t) b][(size_t) c] == nullptr)
            {
                slot.busPeak[j] = 0.0f;
                slot.busRms[j] = 0.0f;
                continue;
            }
            const auto carriedPeak = carry ? (double) slot.busPeak[j] : 0.0;
            // The slot holds RMS, so it is squared back before smoothing: 0.2 becomes 0.04.
            const auto carriedRms = carry ? (double) slot.busRms[j] : 0.0;
            const auto peak = std::max ((double) first.hostIo.busPeaks[j], carriedPeak * p.peakDecay);
            const auto ms = smoothMeanSquare (first.hostIo.busSumSquares[j], blockLength,
                                              carriedRms * carriedRms, p.attack, p.release);
            slot.busPeak[j] = (float) peak;
            slot.busRms[j] = (float) std::sqrt (std::max (ms, 0.0));
            // A bus with only a left channel counts for both sides of the summary, which holds the
            // loudest channel per side, not a sum.
            const bool mono = c == 0 && buses[(size_t) b][1] == nullptr;
            for (int side = c; side <= (mono ? 1 : c); ++side)
            {
                summary[(size_t) side] = std::max (summary[(size_t) side], (float) slot.busPeak[j]);
                summary[(size_t) side + 2] = std::max (summary[(size_t) side + 2], (float) slot.busRms[j]);
            }
        }
    for (size_t i = 0; i < 4; ++i)
        slot.busMeterSummary[i] = summary[i];
    publishStandardWords (p);
}
} // namespace nodewharf
