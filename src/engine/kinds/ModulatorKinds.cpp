/*
 * Carries envelope and modulator settings from a patch record into the running module, and copies
 * what the voices produce out to the display slots. The apply functions fill the module's
 * modulator record, the set-up functions prepare a voice's processing state, and the push
 * functions refresh that state from the parameter values. Order matters in two places: the slew's
 * rate update reads the specs pointer left by its apply function, and the CV shaper's reads the
 * Linear flag. The pairs functions answer with a bit mask of the outputs that carry a left and
 * right pair.
 */
#include "engine/kinds/ModulatorKinds.h"

#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/ModulationIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "dsp/ClockRatios.h"
#include "dsp/CurveControlPoints.h"
#include "dsp/Rounding.h"
#include "engine/kinds/OutputPairs.h"
#include "engine/kinds/TempoSync.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>

namespace nodewharf
{
namespace
{
const std::vector<ParameterSpec>& slewParameters (const RuntimeModule& module)
{
    // The pointer kept by applySlewSettings avoids a catalogue search. The two fallbacks exist
    // because a reference must be returned even when it is null; the last one may yield entries of
    // another module, possibly fewer than the slew has.
    if (module.modulators.slewSpecs != nullptr)
        return *module.modulators.slewSpecs;
    if (const auto* descriptor = findModuleDescriptor (kind::slew))
        return descriptor->parameters;
    return getModuleCatalogue().front().parameters;
}

/** The curve tables of parameters `first` to `first + count - 1`: kept from `previous` while they match,
    else rebuilt from a copy of them. */
void shareEnvelopeCurves (RuntimeModule& module, const RuntimeModule* previous, int first, int count)
{
    auto& curves = module.modulators.envelopeCurves;
    // Curve sets are matched by index, and an index means the same segment only within one kind,
    // so a previous module of another kind counts as having none.
    const auto* old = previous != nullptr && previous->kind == module.kind
                          ? previous->modulators.envelopeCurves.get()
                          : nullptr;

    bool unchanged = old != nullptr;
    // The new value is clamped before comparing because the set holds clamped curvatures; a raw
    // value out of range would never match and would force a rebuild every time. The comparison is
    // exact, and the first mismatch ends the loop.
    for (int c = 0; c < count && unchanged; ++c)
        unchanged = (*old)[(size_t) c].curvature == clampCurvature (module.values[(size_t) (first + c)]);
    if (unchanged)
    {
        // Sharing the pointer costs only a reference count and keeps the tables alive after the
        // previous program is gone.
        curves = previous->modulators.envelopeCurves;
        return;
    }

    // The old set may still be read by the program being replaced, so changes go into a copy and
    // the shared one is never written.
    auto made = old != nullptr ? std::make_shared<fennick::EnvelopeCurveSet> (*old)
                               : std::make_shared<fennick::EnvelopeCurveSet>();
    for (int c = 0; c < count; ++c)
        fennick::envelopeCurveSetShape ((*made)[(size_t) c], module.values[(size_t) (first + c)]);
    curves = std::move (made);
}
} // namespace

void applyAdsrSettings (RuntimeModule& module, const KindSetup& setup)
{
    // The attack, decay and release curves.
    using namespace adsrModule;
    // The count comes from the first and last index, so the curve parameters must stay adjacent
    // and in the order of the set's segments.
    shareEnvelopeCurves (module, setup.previous, attackCurve, releaseCurve - attackCurve + 1);
}

void applyDahdSettings (RuntimeModule& module, const KindSetup& setup)
{
    // The attack and decay curves.
    using namespace dahdModule;
    shareEnvelopeCurves (module, setup.previous, attackCurve, decayCurve - attackCurve + 1);
}

void applyAdvancedLfoSettings (RuntimeModule& module, const KindSetup& setup)
{
    const auto& record = setup.record;
    auto& curve = module.modulators.lfoCurve;
    // std::copy checks no length, so the record may hold at most lfoPointCount points.
    std::copy (record.lfoPoints.begin(), record.lfoPoints.end(), curve.points.begin());
    curve.loopStart = record.lfoLoopStart;
    curve.loopEnd = record.lfoLoopEnd;
    curve.shape = record.lfoPreset;
}

void applySlewSettings (RuntimeModule& module, const KindSetup& setup)
{
    // Borrowed, not copied: the descriptor must outlive every module that holds this pointer.
    module.modulators.slewSpecs = &getModuleDescriptor (setup.record)->parameters;
}

void applyCvShaperSettings (RuntimeModule& module, const KindSetup& setup)
{
    if (setup.record.bypassed)
        return;
    const auto& v = setup.record.values;
    module.modulators.cvShaperBipolar = v[cvShaperModule::range] >= 0.5f;
    module.modulators.cvShaperIsLinear = roundedValue (v[cvShaperModule::preset]) == 0;
}

void setUpAdsrState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    using namespace adsrModule;
    const auto& v = module.values;
    adsrPrepare (state.modulators.adsr, sampleRate);
    adsrSetParameters (state.modulators.adsr, v[attack], v[decay], v[sustain], v[release]);
}

void setUpDahdState (GraphEngine::Runtime& state, const RuntimeModule&, double sampleRate)
{
    // With this argument order std::max also turns a NaN rate into 1, as the comparison with NaN
    // is false. The stage lengths are not set here; they arrive with pushDahdSettings.
    dahdPrepare (state.modulators.dahd, std::max (1.0, sampleRate));
}

void setUpAdvancedLfoState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // Gives each voice of a module its own repeatable seed. Voice 0 contributes 0, leaving the
    // module id mixed with the last constant; voice 1 also mixes in 0x9E3779B9. The multiplier is
    // odd, so the wrapping product differs for every voice index.
    const auto seed = ((uint32_t) module.voiceIndex * 0x9E3779B9u) ^ (uint32_t) module.moduleId ^ 0x6D2B79F5u;
    advancedLfoVoicePrepare (state.modulators.advancedLfo, sampleRate, seed);
}

void setUpSlopePairState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (! module.bypassed)
        slopePairPrepare (state.modulators.slopePair, sampleRate);
}

void setUpSlewState (GraphEngine::Runtime& state, const RuntimeModule&, double sampleRate)
{
    slewInit (state.modulators.slew.left, sampleRate);
    slewInit (state.modulators.slew.right, sampleRate);
}

void silenceAdsr (GraphEngine::Runtime& state) noexcept
{
    adsrReset (state.modulators.adsr);
}

void silenceDahd (GraphEngine::Runtime& state) noexcept
{
    dahdReset (state.modulators.dahd);
}

void updateRandomForSampleRate (RuntimeModule& module, double, double) noexcept
{
    using namespace randomModule;
    const auto& v = module.values;
    // The order must follow the members of RandomSettings, as the values are matched by position.
    // renderRandomSpan works on a copy, where it replaces the rate and, with several voices, the
    // seed.
    module.modulators.randomSettings = { v[rate],
                                         v[glide],
                                         v[amount],
                                         v[offset],
                                         roundedValue (v[motion]),
                                         roundedValue (v[loop]),
                                         v[mutation],
                                         roundedValue (v[seed]) };
}

void updateSlewForSampleRate (RuntimeModule& module, double, double) noexcept
{
    const auto& specs = slewParameters (module);
    auto& positions = module.modulators.slewPositions;
    // Position i belongs to parameter i, so rise, fall and shape must stay the first three. The
    // second bound covers a fallback list with fewer entries.
    for (size_t i = 0; i < positions.size() && i < specs.size(); ++i)
        positions[i] = specs[i].convertTo0to1 (module.values[i]);
}

void updateCvShaperForSampleRate (RuntimeModule& module, double, double) noexcept
{
    if (! module.bypassed && ! module.modulators.cvShaperIsLinear)
        module.modulators.cvShaperCurve = buildCvShaperCurve (module.values.data());
}

void setAdvancedLfoTempo (RuntimeModule& module, double bpm) noexcept
{
    // Reordering the parameters so that division no longer follows sync stops the build here.
    static_assert ((int) advancedLfoModule::division == advancedLfoModule::sync + 1);
    const auto division = module.values[advancedLfoModule::division];
    setSyncedRate (module, clockRatioIndex (division, 0.0f, false), bpm);
}

void pushAdsrSettings (RuntimeModule& module) noexcept
{
    using namespace adsrModule;
    const auto& v = module.values;
    adsrSetParameters (module.processingState->modulators.adsr, v[attack], v[decay], v[sustain], v[release]);
}

void pushDahdSettings (RuntimeModule& module) noexcept
{
    using namespace dahdModule;
    const auto& v = module.values;
    // Delay goes last although it is a stage of its own; all four values share a type, so a
    // swapped pair would still compile.
    dahdSetTimes (module.processingState->modulators.dahd, v[attack], v[hold], v[decay], v[delay]);
}

void publishAdsrSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    p.slot.envelopeValue = p.state->modulators.adsr.level;
}

void publishDahdSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardValues (p);
    p.slot.statusValue = p.first.bypassed ? 0 : p.state->render.stageWord;
    p.slot.envelopeValue = p.state->modulators.dahd.output;
}

void publishLfoSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    publishDisplayPhase (p);
    // Stops at 16 voices: with 20, the last four are not shown. Entries past the voice count are
    // not written here.
    for (int v = 0; v < p.first.voiceCount && v < 16; ++v)
    {
        const auto* voiceState = p.voice (v).processingState.get();
        p.slot.voicePhase[v] = voiceState != nullptr ? (float) voiceState->render.displayPhase : 0.0f;
    }
}

void publishAdvancedLfoSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    // The playheads stand at their point of the whole curve (the loop window included), with the value
    // each voice's curve has there.
    publishStandardWords (p);
    for (int v = 0; v < p.first.voiceCount && v < 16; ++v)
    {
        const auto* voiceState = p.voice (v).processingState.get();
        p.slot.voiceLevel[v] = voiceState != nullptr ? voiceState->render.displayScalars[0] : 0.0f;
    }
    const auto& curve = p.first.modulators.lfoCurve;
    // The random shape is drawn by the voice itself, so its points come from the processing state
    // instead of the stored curve.
    const auto& points =
        curve.shape == lfoRandomShape ? p.state->modulators.advancedLfo.displayPoints : curve.points;
    for (size_t i = 0; i < points.size(); ++i)
        p.slot.lfoCurve[i] = points[i];
    p.slot.lfoCurveValue = p.state->render.displayScalars[0];
}

void publishRandomSlot (SlotPublisher& p) noexcept
{
    if (! p.facePublished())
        return;
    publishStandardWords (p);
    // The face reads FLOW's history first and STEP's second.
    const auto& render = p.state->render;
    for (int i = 0; i < 48; ++i)
    {
        // Unrolls the ring from historyPosition. At position 5, entry 0 reads 5, entry 42 reads
        // 47, entry 43 wraps to 0 and entry 47 reads 4.
        const auto from = (size_t) ((i + render.historyPosition) % 48);
        p.slot.historyA[i] = render.historyB[from];
        p.slot.historyB[i] = render.historyA[from];
    }
    const auto& shown = p.state->modulators.random.display;
    // Here STEP comes first, the reverse of the histories above.
    p.slot.randomValues[0] = shown.stepOut;
    p.slot.randomValues[1] = shown.flowOut;
    // Bit 0 is the external clock and bit 1 the hold, so both together give 3.
    p.slot.randomFlags = (shown.externalClock ? 1 : 0) | (shown.held ? 2 : 0);
}

uint64_t slopePairPairs (const RuntimeModule& module, uint64_t) noexcept
{
    using namespace slopePairModule;
    return module.bypassed ? 0 : bitOf (a) | bitOf (b) | bitOf (comb);
}

uint64_t slewPairs (const RuntimeModule&, uint64_t paired) noexcept
{
    return hasBit (paired, slewModule::input) ? bitOf (slewModule::out) : 0;
}

uint64_t cvShaperPairs (const RuntimeModule& module, uint64_t paired) noexcept
{
    // Only a bypassed shaper passes a pair on; while shaping, the output is a single value even
    // from a paired input.
    return module.bypassed && hasBit (paired, cvShaperModule::input) ? bitOf (cvShaperModule::out) : 0;
}
} // namespace nodewharf
