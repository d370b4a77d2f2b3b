/*
 * Turns a module's record into what the renderer needs, in three steps that branch on the module's
 * kind: derived settings such as masks, channel layouts and port lists, then envelope curve
 * tables, then the kernels of a processing state. Several masks and the mixer layouts are added
 * to, not replaced, so the settings step expects a freshly made runtime module. The other two
 * steps read values, cables and bypass from the runtime module instead of the record, so these
 * must be filled in beforehand. Curve tables are shared between successive programs, while kernels
 * belong to one processing state.
 */
#include "engine/graph/KindSetup.h"

#include "catalogue/entries/KindIndexes.h"
#include "dsp/CurveControlPoints.h"
#include "dsp/KindConversions.h"
#include "dsp/Rounding.h"
#include "hosting/HostedPluginAudio.h"
#include "plugin/LinkedEdition.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
bool isPatched (const PatchedInputs& patched, int port)
{
    // A port outside the vector counts as unpatched, so callers may probe port numbers that the
    // module does not have. The sign test must come first, because the cast would turn a negative
    // port into a huge index.
    return port >= 0 && (size_t) port < patched.size() && patched[(size_t) port];
}

// Packs the patched ports into bits, port p in bit p: cables into ports 0 and 3 give 1 + 8 = 9.
// Ports from 32 up have no bit and are left out.
int32_t maskOfPatchedInputs (const PatchedInputs& patched)
{
    int32_t mask = 0;
    for (int p = 0; p < 32; ++p)
        if (isPatched (patched, p))
            mask |= 1 << p;
    return mask;
}

// Lists the patched ports in ascending order. The entries are port numbers of the module, not
// offsets from `firstPort`: with `firstPort` 2 and cables into 0, 2 and 5 the result is 2, 5.
std::vector<int32_t> patchedInputsFrom (const PatchedInputs& patched, int firstPort)
{
    std::vector<int32_t> ports;
    for (int p = firstPort; p < (int) patched.size(); ++p)
        if (patched[(size_t) p])
            ports.push_back (p);
    return ports;
}

// Reads twelve consecutive switch parameters starting at `first`, one bit per note. Switches 0, 4
// and 7 on give 1 + 16 + 128 = 145. The switches must stay adjacent and in note order in the
// parameter list.
uint32_t noteSwitchMask (const ParameterValues& v, int first)
{
    uint32_t mask = 0;
    for (int n = 0; n < 12; ++n)
        if (v[(size_t) (first + n)] > 0.5f)
            mask |= 1u << n;
    return mask;
}

void setSequencerSettings (RuntimeModule& module, const ModuleRecord& record)
{
    // The three sequencers keep their length, and the two with one their direction, at the same index.
    using stepSequencerModule::length, stepSequencerModule::direction;
    static_assert ((int) euclideanModule::length == length && (int) patternBuilderModule::length == length
                   && (int) patternBuilderModule::direction == direction);

    const auto& v = record.values;
    module.sequencerSteps = captureSequencerSteps (record);
    module.stepCount = roundedValue (v[length]);
    // Euclidean has no direction parameter, so that index must not be read as one for it.
    module.stepDirection = record.kind == kind::euclidean ? 0 : roundedValue (v[direction]);
    if (record.kind == kind::stepSequencer)
        for (int k = 0; k < stepSequencerModule::stepCount; ++k)
            if (v[(size_t) stepSequencerModule::gateParam (k)] > 0.5f)
                module.stepGateMask |= 1u << k;
}

void setWavetableOscillatorSettings (RuntimeModule& module, const ModuleRecord& record,
                                     const PatchedInputs& patched, double sampleRate)
{
    module.patchedInputMask = maskOfPatchedInputs (patched);
    // The table must already be attached to the module when the settings are applied; without one
    // the oscillator is left unprepared. The last argument tells the kernel whether pitch or FM
    // has a cable.
    if (module.wavetable != nullptr)
        wavetableOscillatorPrepare (module.wavetableOscillator, *module.wavetable, sampleRate,
                                    record.values.data(),
                                    isPatched (patched, wavetableOscillatorModule::pitch)
                                        || isPatched (patched, wavetableOscillatorModule::fm));
}

/** A voice's own xorshift start: the module id and voice index mixed, never 0. */
uint32_t noiseSeed (const RuntimeModule& module)
{
    // Voice 0 adds nothing to the mix, so module 1 starts from 0x12345679 there. The product is
    // unsigned and may wrap. A xorshift generator that starts at 0 stays at 0, hence the fallback
    // below.
    const auto seed = 0x12345678u ^ (uint32_t) module.moduleId ^ ((uint32_t) module.voiceIndex * 0x9E3779B9u);
    return seed != 0 ? seed : 0x12345678u;
}

void setUpNoise (NoiseState& noise, const RuntimeModule& module, double sampleRate)
{
    noise.generator = noiseSeed (module);
    noise.pink.prepare (sampleRate);
    // One-pole feedback with its corner at 20 Hz, so the brown noise behaves alike at different
    // sample rates; at 48 kHz it is about 0.9974. The gain shrinks as the feedback nears 1, to
    // about 0.036 here, to offset the level that such a recursion builds up.
    noise.leak = (float) std::exp (-2.0 * M_PI * 20.0 / sampleRate);
    noise.gain = 0.5f * std::sqrt (1.0f - noise.leak * noise.leak);
    noise.brown = 0.0f;
}
} // namespace

void applyKindSettings (RuntimeModule& module, const ModuleRecord& record, const PatchedInputs& patched,
                        CompiledGraph& graph, double sampleRate)
{
    const auto& v = record.values;
    switch (record.kind)
    {
        case kind::midi:
            module.midiChannel = roundedValue (v[midiInModule::channel]);
            module.midiKeyPriority = roundedValue (v[midiInModule::keyPriority]);
            break;
        case kind::oscillator:
        case kind::simpleOscillator:
        case kind::complexOscillator:
        case kind::xyMixer:
            module.patchedInputMask = maskOfPatchedInputs (patched);
            break;
        case kind::filter:
            module.filterSettings = MultimodeFilter::settingsFromModule (v.data(), record.formants);
            break;
        case kind::mixer:
        case kind::quadMixer:
        case kind::stereoMixer:
        case kind::stereoQuadMixer:
            // `extraInputs` counts only the channels beyond the minimum, so the minimum is added
            // back. Layouts are appended in channel order, which makes the position in the list
            // the channel number.
            for (int channel = 0; channel < record.extraInputs + mixerMinChannels; ++channel)
                module.mixerChannelLayouts.push_back (
                    mixerControlLayout (record.kind, channel, mixerGroupedChannels));
            break;
        case kind::stepSequencer:
        case kind::euclidean:
        case kind::patternBuilder:
            setSequencerSettings (module, record);
            break;
        case kind::advancedLfo:
            std::copy (record.lfoPoints.begin(), record.lfoPoints.end(), module.lfoCurve.points.begin());
            module.lfoCurve.loopStart = record.lfoLoopStart;
            module.lfoCurve.loopEnd = record.lfoLoopEnd;
            module.lfoCurve.shape = record.lfoPreset;
            break;
        case kind::cvMixer:
            module.cvMixerInputCount = record.extraInputs + mixerMinChannels;
            break;
        case kind::slew:
            // Keeps a pointer into the descriptor, not a copy, so the descriptor's parameter list
            // must outlive the module's use of it.
            module.slewSpecs = &getModuleDescriptor (record)->parameters;
            break;
        case kind::quantizer:
            module.scaleMask = scaleNoteMask (roundedValue (v[quantizerModule::scale]),
                                              noteSwitchMask (v, quantizerModule::firstNote));
            break;
        case kind::midiRange:
        case kind::randomNotes:
        {
            // Random Notes keeps MIDI Range's controls one place further on, behind its rate.
            const auto offset =
                record.kind == kind::midiRange ? 0 : randomNotesModule::firstKey - midiRangeModule::firstKey;
            module.scaleMask = scaleMaskFromControls (v.data(), offset);
            break;
        }
        case kind::host:
            if (record.hostedPlugin != nullptr && !record.bypassed)
                module.hostCvAssignments = record.hostCvAssignments;
            // A bit needs both a cable in the CV input and that input's bit in the assignment
            // mask; a cable to an unassigned input leaves it clear.
            for (int n = 0; n < hostModule::cvCount; ++n)
                if (isPatched (patched, hostModule::cvInput (n)) &&
                    ((hostCvInputMask (record.hostCvAssignments) >> n) & 1u) != 0)
                    module.hostCvMask |= 1 << n;
            break;
        case kind::wavetableOscillator:
            setWavetableOscillatorSettings (module, record, patched, sampleRate);
            break;
        case kind::passiveMixer:
            module.patchedInputs = patchedInputsFrom (patched, passiveMixerModule::channelInput (0));
            break;
        case kind::parametricEq:
            module.patchedInputs = patchedInputsFrom (patched, parametricEqModule::firstBandCv);
            // Band gains with a cable get a bit of their own, in addition to their entry in the
            // port list.
            for (int band = 0; band < parametricEqModule::bandCount; ++band)
                if (isPatched (patched, parametricEqModule::bandCv (band, parametricEqModule::bandGain)))
                    module.gainCvBands |= 1 << band;
            break;
        case kind::tilt:
        case kind::motion:
            static_assert ((int) motionModule::source == tiltModule::source);
            module.motionOutputCount =
                record.kind == kind::tilt ? tiltModule::outputCount : motionModule::outputCount;
            // The flag is shared by the whole graph and only raised, so one active module with
            // source 0 is enough and later modules cannot withdraw it.
            if (!record.bypassed && v[tiltModule::source] == 0.0f)
                graph.motionSensorsWanted = true;
            break;
        case kind::cvShaper:
            if (!record.bypassed)
            {
                module.cvShaperBipolar = v[cvShaperModule::range] >= 0.5f;
                module.cvShaperIsLinear = roundedValue (v[cvShaperModule::preset]) == 0;
            }
            break;
        case kind::midiOut:
            if (!record.bypassed)
                graph.hasMidiOutput = true;
            break;
        default:
            break;
    }
}

void shareEnvelopeCurves (RuntimeModule& module, const RuntimeModule* previous)
{
    if (module.kind != kind::adsr && module.kind != kind::ahd)
        return;
    // ADSR: the attack, decay and release curves; DAHD: the attack and decay curves.
    const bool adsr = module.kind == kind::adsr;
    // The loops below address the curves as `first + c`, so the curve parameters must stay
    // adjacent: three for ADSR, two for DAHD.
    const int first = adsr ? (int) adsrModule::attackCurve : (int) dahdModule::attackCurve;
    const int count = adsr ? adsrModule::releaseCurve - adsrModule::attackCurve + 1
                           : dahdModule::decayCurve - dahdModule::attackCurve + 1;
    // Tables from a module of another kind are ignored, since the same position would stand for a
    // different set of curves.
    const auto* old = previous != nullptr && previous->kind == module.kind ? previous->envelopeCurves.get()
                                                                           : nullptr;

    bool unchanged = old != nullptr;
    // Exact comparison is intended, with the parameter clamped first. Compared raw, an
    // out-of-range setting whose stored curvature had been clamped would look changed on every
    // compile.
    for (int c = 0; c < count && unchanged; ++c)
        unchanged = (*old)[(size_t) c].curvature == clampCurvature (module.values[(size_t) (first + c)]);
    if (unchanged)
    {
        // Both modules now own the same set, so it must not be modified in place while either may
        // be reading it.
        module.envelopeCurves = previous->envelopeCurves;
        return;
    }

    // A change goes into a new set for that reason: the previous module keeps its own tables
    // untouched. All curves are then shaped, not just those that differ.
    auto curves = old != nullptr ? std::make_shared<fennick::EnvelopeCurveSet> (*old)
                                 : std::make_shared<fennick::EnvelopeCurveSet>();
    for (int c = 0; c < count; ++c)
        fennick::envelopeCurveSetShape ((*curves)[(size_t) c], module.values[(size_t) (first + c)]);
    module.envelopeCurves = std::move (curves);
}

// Prepares one state for one module. Most kinds that are bypassed get no kernel, so the
// heap-allocated ones may be null and code using them has to allow for it.
void setUpProcessingState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // Every state's ADSR core runs at the engine rate, whatever the kind.
    adsrPrepare (state.adsr, sampleRate);
    switch (module.kind)
    {
        case kind::adsr:
        {
            using namespace adsrModule;
            const auto& v = module.values;
            // Follows the prepare call above the switch, which gives the core its sample rate
            // before the times are set.
            adsrSetParameters (state.adsr, v[attack], v[decay], v[sustain], v[release]);
            break;
        }
        case kind::ahd:
            // The lower bound keeps a zero or negative sample rate from reaching the kernel.
            dahdPrepare (state.dahd, std::max (1.0, sampleRate));
            break;
        case kind::granularFx:
            if (! module.bypassed)
                state.granularFx =
                    std::make_unique<GranularFx> (sampleRate, module.moduleId, module.voiceIndex);
            break;
        case kind::granularOscillator:
            // A missing sample counts like bypass: there is nothing to read grains from, so no
            // voice is built.
            if (! module.bypassed && ! module.sampleMissing)
                state.granularOscillator =
                    std::make_unique<GranularOscillator> (sampleRate, module.moduleId, module.voiceIndex);
            break;
        case kind::host:
            if (module.hostedPlugin != nullptr)
            {
                state.hostAudio = std::make_unique<HostedPluginAudio> (module.hostBufferSize);
                state.hostedPlugin = module.hostedPlugin;
                // Called once for each state set up with a plugin, so several states that share
                // one plugin acquire it several times.
                state.hostedPlugin->acquireForRuntime();
            }
            break;
        case kind::filter:
            // Built even when the module is bypassed, unlike the delays and granular kernels.
            state.multimodeFilter = std::make_unique<MultimodeFilterPair>();
            multimodeFilterPairPrepare (*state.multimodeFilter, sampleRate);
            break;
        case kind::mixer:
        case kind::quadMixer:
        case kind::stereoMixer:
        case kind::stereoQuadMixer:
            if (! module.bypassed)
                mixerPrepare (state.mixer, sampleRate);
            break;
        case kind::cvMixer:
            if (! module.bypassed)
                cvMixerPrepare (state.cvMixer, sampleRate);
            break;
        case kind::xyMixer:
            if (! module.bypassed)
                xyMixerPrepare (state.xyMixer, sampleRate);
            break;
        case kind::echo:
            if (! module.bypassed)
            {
                // Without memory for the tape the state passes its input through.
                state.tapeEcho = std::make_unique<TapeEchoState>();
                // Gives each voice its own seed. Multiplying the id by 31 keeps modules apart
                // while voice indexes stay below 31: module 2, voice 1 contributes 62 + 1 = 63
                // before the constant.
                tapeEchoInit (*state.tapeEcho, sampleRate,
                              (uint64_t) module.voiceIndex + (uint64_t) module.moduleId * 31u + 0x54415045u);
            }
            break;
        case kind::feedbackDelay:
        {
            // Only its cables into L and R give the delay something to remember.
            const bool left = ! module.inputs[feedbackDelayModule::left].cables.empty();
            const bool right = ! module.inputs[feedbackDelayModule::right].cables.empty();
            if (! module.bypassed && (left || right))
                state.feedbackDelay =
                    std::make_unique<FeedbackDelayState> (sampleRate, module.values.data(), left, right);
            break;
        }
        case kind::digitalDelay:
            if (! module.bypassed)
                state.digitalDelay = std::make_unique<DigitalDelayState> (sampleRate);
            break;
        case kind::noise:
            // Set up regardless of bypass; the generator, filter and gain live inside the state,
            // so this allocates no separate kernel object.
            setUpNoise (state.noise, module, sampleRate);
            break;
        case kind::complexOscillator:
            if (! module.bypassed)
            {
                state.complexOscillator = std::make_unique<ComplexOscillatorVoice>();
                complexOscillatorPrepare (state.complexOscillator->core, sampleRate);
            }
            break;
        case kind::output:
            // The effect edition's output mixes the dry input in through a 5 ms ramp that starts where
            // its Mix parameter stands.
            if (isEffectEditionLinked())
                state.fadeRamps[0].setCurrentAndTargetValue (module.values[outputModule::mix]);
            break;
        default:
            break;
    }
}
} // namespace nodewharf
