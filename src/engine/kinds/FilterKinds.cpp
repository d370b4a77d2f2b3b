/*
 * Carries a filter or equaliser module from its stored values to a running kernel and on to its
 * display. At compile time, settings are worked out into the module's record and a kernel state is
 * allocated and prepared for the sample rate. On the audio thread, pushes then copy the module's
 * current values into that state, and publishers copy applied values into the display slot. The
 * owning pointers in state.filters link these stages: apart from the multimode filter, a bypassed
 * module gets no kernel, so a null pointer means there is nothing to push to or reset.
 */
#include "engine/kinds/FilterKinds.h"

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "engine/runtime/ModuleRuntime.h"

#include <array>
#include <cmath>

namespace nodewharf
{
void applyMultimodeFilterSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& record = setup.record;
    module.filters.filterSettings =
        MultimodeFilter::settingsFromModule (record.values.data(), record.formants);
}

void applyParametricEqSettings (RuntimeModule& module, const KindSetup& setup)
{
    using namespace parametricEqModule;
    // Ports in this list are module input numbers, so firstBandCv is subtracted to get the bit.
    // With firstBandCv at 2, cables in inputs 2 and 6 set bits 0 and 4, a mask of 0x11. The list
    // must not hold a port below firstBandCv, or the shift count would be negative. Bits are only
    // added here, so the mask has to start at 0, as it does in a new record.
    module.patchedInputs = setup.patchedInputsFrom (firstBandCv);
    // The kernel runs a band whenever any of its three CV inputs has a cable.
    for (const auto port : module.patchedInputs)
        module.filters.parametricEqCvMask |= 1u << (port - firstBandCv);
}

int32_t limiterModuleLatency (const ModuleRecord& record, double sampleRate) noexcept
{
    // Bypass must be tested here just as in setUpLimiterState: a bypassed limiter has no kernel to
    // delay the signal, so reporting its look-ahead would misalign it with parallel paths.
    return record.bypassed ? 0 : limiterLatency (sampleRate);
}

bool wavetableFilterKeepsState (const RuntimeModule& module, const RuntimeModule& old) noexcept
{
    // Only the presence of a wavetable is compared, not which one it is, so swapping one table for
    // another keeps the state. Gaining the first table needs a new state, because
    // setUpWavetableFilterState makes no kernel without one.
    return (module.wavetable == nullptr) == (old.wavetable == nullptr);
}

void setUpMultimodeFilterState (GraphEngine::Runtime& state, const RuntimeModule&, double sampleRate)
{
    // Bypass is not tested here, unlike in the other set-ups, so this pair exists for a bypassed
    // module too.
    auto& pair = state.filters.multimodeFilter;
    pair = std::make_unique<MultimodeFilterPair>();
    multimodeFilterPairPrepare (*pair, sampleRate);
}

void setUpBassMonoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // Leaving the pointer null is how bypass reaches pushBassMonoSettings, which then does
    // nothing. The kernel gets only the sample rate here; its cutoff arrives with the first push.
    if (module.bypassed)
        return;
    state.filters.bassMono = std::make_unique<BassMonoState>();
    bassMonoInit (*state.filters.bassMono, sampleRate);
}

void setUpGraphicEqState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.graphicEq = std::make_unique<GraphicEqState>();
    graphicEqPrepare (*state.filters.graphicEq, sampleRate);
}

void setUpParametricEqState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.parametricEq = std::make_unique<ParametricEqState>();
    parametricEqInit (*state.filters.parametricEq, sampleRate);
}

void setUpBrevoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.brevo = std::make_unique<BrevoState>();
    brevoInit (*state.filters.brevo, sampleRate);
}

void setUpLimiterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.limiter = std::make_unique<LimiterState>();
    limiterInit (*state.filters.limiter, sampleRate);
}

void setUpAllPassState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // This kernel takes the sample rate in its constructor, so no separate prepare call follows.
    if (! module.bypassed)
        state.filters.allPass = std::make_unique<AllPassFilterState> (sampleRate);
}

void setUpQuadPeakState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.quadPeak = std::make_unique<QuadPeakState>();
    quadPeakFilterPrepare (*state.filters.quadPeak, sampleRate);
}

void setUpCombResonatorState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.comb = std::make_unique<FollowingPair<CombChannel>>();
    // Both sides are prepared, although only the left one runs until R is patched.
    for (auto& channel : state.filters.comb->channels)
        combResonatorPrepare (channel, sampleRate);
}

void setUpLadderState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.ladder = std::make_unique<LadderFilter>();
    ladderFilterPrepare (*state.filters.ladder, sampleRate);
}

void setUpIronFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.iron = std::make_unique<IronVcfPair>();
    // The voice index is cast to unsigned first, so the product wraps at 32 bits with a defined
    // result. The multiplier is odd, so different voice indexes get different seeds: voice 0 gets
    // 0x4723AB19, voice 1 gets 0xD914D2A0.
    ironFilterPairPrepare (*state.filters.iron, sampleRate,
                           0x4723AB19u ^ ((uint32_t) module.voiceIndex * 0x9E3779B9u));
}

void setUpWakeFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.wake = std::make_unique<FollowingPair<DropsVcfChannel>>();
    for (auto& channel : state.filters.wake->channels)
        wakeFilterPrepare (channel, sampleRate);
}

void setUpWavetableFilterState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // The kernel is prepared from the sample rate alone and does not receive the table here, but
    // without a table it would have nothing to read, so none is made.
    if (module.bypassed || module.wavetable == nullptr)
        return;
    state.filters.wavetableFilter = std::make_unique<WavetableFilter>();
    wavetableFilterPrepare (*state.filters.wavetableFilter, sampleRate);
}

void setUpCassetteState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.filters.cassette = std::make_unique<CassetteState>();
    // The seed depends on both voice and module, in 64-bit arithmetic. Voice 1 of module 2 adds 4
    // + 262 = 266 to the constant. As 4 and 131 share no factor, two different pairs can only meet
    // when their voice indexes differ by a multiple of 131.
    cassetteInit (*state.filters.cassette, sampleRate,
                  4u * (uint64_t) module.voiceIndex + 131u * (uint64_t) module.moduleId + 0x43415353u);
}

void pushGraphicEqSettings (RuntimeModule& module) noexcept
{
    using namespace graphicEqModule;
    // There are two reasons to skip: the module has no processing state at all, or it has one
    // without this kernel because it is bypassed.
    auto* eq = module.processingState != nullptr ? module.processingState->filters.graphicEq.get() : nullptr;
    if (eq == nullptr)
        return;
    GraphicEqSettings settings;
    for (int band = 0; band < bandCount; ++band)
    {
        settings.gains[(size_t) band] = module.values[(size_t) gainParam (band)];
        settings.qs[(size_t) band] = module.values[(size_t) qParam (band)];
    }
    // The bands are gathered first and handed over in one call, so the kernel gets a complete set
    // of gains and Qs.
    graphicEqSetSettings (*eq, settings);
}

void pushParametricEqSettings (RuntimeModule& module) noexcept
{
    using namespace parametricEqModule;
    auto* eq =
        module.processingState != nullptr ? module.processingState->filters.parametricEq.get() : nullptr;
    if (eq == nullptr)
        return;
    const auto& v = module.values;
    ParametricEqSettings settings;
    // The four entries are matched by position: frequency, gain, Q, bypass. A bypass value of
    // exactly 0.5 already counts as on.
    for (int band = 0; band < bandCount; ++band)
        settings[(size_t) band] = { v[(size_t) bandParam (band, bandFrequency)],
                                    v[(size_t) bandParam (band, bandGain)],
                                    v[(size_t) bandParam (band, bandQ)],
                                    v[(size_t) bypassParam (band)] >= 0.5f };
    parametricEqSetParameters (*eq, settings);
}

void pushBrevoSettings (RuntimeModule& module) noexcept
{
    using namespace brevoModule;
    auto* brevo = module.processingState != nullptr ? module.processingState->filters.brevo.get() : nullptr;
    if (brevo == nullptr)
        return;
    const auto& v = module.values;
    // Rounding to the nearest integer keeps a shelf type stored as 0.9999 at 1, where a plain cast
    // would give 0. Soft clip needs more than 0.5, so exactly 0.5 leaves it off, unlike the band
    // bypass of the parametric EQ.
    brevoSetSettings (*brevo, { v[tilt], v[pivot], (int) std::lround (v[shelfType]), v[softClip] > 0.5f });
}

void pushBassMonoSettings (RuntimeModule& module) noexcept
{
    auto* bassMono =
        module.processingState != nullptr ? module.processingState->filters.bassMono.get() : nullptr;
    // The value index comes from imagerModule, so a change to that module's parameter order also
    // changes what is read here.
    if (bassMono != nullptr)
        bassMonoSetCutoff (*bassMono, module.values[imagerModule::cutoff]);
}

void pushLimiterSettings (RuntimeModule& module) noexcept
{
    using namespace limiterModule;
    auto* limiter =
        module.processingState != nullptr ? module.processingState->filters.limiter.get() : nullptr;
    // The braces fill the settings by position, so input, ceiling and release must stay in this
    // order.
    if (limiter != nullptr)
        limiterSetSettings (*limiter,
                            { module.values[input], module.values[ceiling], module.values[release] });
}

void pushWavetableFilterPosition (RuntimeModule& module) noexcept
{
    using namespace wavetableFilterModule;
    auto* filter =
        module.processingState != nullptr ? module.processingState->filters.wavetableFilter.get() : nullptr;
    // The pointer is null without a wavetable as well as under bypass, so one test covers both.
    if (filter != nullptr)
        WavetableFilter::setPosition (*filter, module.values[position], module.values[frequency], false);
}

void updateWakeFilterForSampleRate (RuntimeModule& module, double, double) noexcept
{
    // Neither rate nor tempo is needed, because nothing is computed here; the flag just marks the
    // values held by both channels as out of date.
    module.filters.wakeSettingsApplied = false;
}

void resetAllPassFilter (GraphEngine::Runtime& state) noexcept
{
    // The kernel object stays allocated and only its contents are reset, which keeps this usable
    // on the audio thread.
    if (auto* allPass = state.filters.allPass.get())
        allPassFilterReset (*allPass);
}
namespace
{
/** The shown voice's display value of input `input`, the applied value of the parameter it drives. */
float shownValue (const SlotPublisher& p, int input) noexcept
{
    // The state pointer is followed without a test, so it must be set before this is called.
    return p.state->render.displayValues[(size_t) input];
}

void publishResponseValues (SlotPublisher& p, const std::array<float, 6>& values) noexcept
{
    publishStandardWords (p);
    if (! p.facePublished())
        return;
    // All six entries are written on each pass, so switching to bypass replaces the last curve
    // values with 0 instead of leaving them in the slot.
    for (size_t i = 0; i < values.size(); ++i)
        p.slot.responseValues[i] = p.first.bypassed ? 0.0f : values[i];
}
} // namespace

void publishQuadPeakFilterSlot (SlotPublisher& p) noexcept
{
    using namespace quadPeakFilterModule;
    if (! p.facePublished())
        return;
    const auto& v = p.first.values;
    // The order here fixes the index of each value in responseValues, for example 2 for the left
    // spread. Cutoff and both spreads are the shown voice's applied values, while resonance, mode
    // and drive come straight from the module's values.
    publishResponseValues (p, { shownValue (p, cutoffShown), v[resonance], shownValue (p, spreadLShown),
                                shownValue (p, spreadRShown), v[mode], v[drive] });
}

void publishCombResonatorSlot (SlotPublisher& p) noexcept
{
    using namespace combResonatorModule;
    if (! p.facePublished())
        return;
    const auto& v = p.first.values;
    publishResponseValues (p, { shownValue (p, frequencyShown), shownValue (p, feedbackShown), v[damping],
                                v[polarity], v[mix], v[drive] });
}

void publishLadderFilterSlot (SlotPublisher& p) noexcept
{
    using namespace ladderFilterModule;
    if (! p.facePublished())
        return;
    // The ladder has three values to show; the zeros fill the rest of the fixed six-entry array.
    publishResponseValues (p, { shownValue (p, cutoffShown), shownValue (p, resonanceShown),
                                shownValue (p, driveShown), 0, 0, 0 });
}

void publishWakeFilterSlot (SlotPublisher& p) noexcept
{
    using namespace wakeFilterModule;
    if (! p.facePublished())
        return;
    const auto& v = p.first.values;
    // Pitch, resonance and level are applied values; drive, FM amount and slope are the set ones.
    publishResponseValues (p, { shownValue (p, pitchShown), shownValue (p, resonanceShown), v[drive],
                                v[fmAmount], shownValue (p, levelShown), v[slope] });
}

void publishIronFilterSlot (SlotPublisher& p) noexcept
{
    using namespace ironFilterModule;
    // This runs before the face test, so the history is published even when the face is not; only
    // the two readouts below depend on it.
    publishScalarHistorySlot (p);
    if (! p.facePublished())
        return;
    const bool bypassed = p.first.bypassed;
    p.slot.displayScalars[cutoffReadout] = bypassed ? 0.0f : shownValue (p, cutoffShown);
    p.slot.displayScalars[resonanceReadout] = bypassed ? 0.0f : shownValue (p, resonanceShown);
}
} // namespace nodewharf
