#include "engine/graph/KindSetup.h"

#include "dsp/CurveControlPoints.h"
#include "dsp/KindConversions.h"
#include "dsp/Rounding.h"
#include "hosting/HostedPluginAudio.h"
#include "plugin/Edition.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
bool isPatched (const PatchedInputs& patched, int port)
{
    return port >= 0 && (size_t) port < patched.size() && patched[(size_t) port];
}

int32_t maskOfPatchedInputs (const PatchedInputs& patched)
{
    int32_t mask = 0;
    for (int p = 0; p < 32; ++p)
        if (isPatched (patched, p))
            mask |= 1 << p;
    return mask;
}

std::vector<int32_t> patchedInputsFrom (const PatchedInputs& patched, int firstPort)
{
    std::vector<int32_t> ports;
    for (int p = firstPort; p < (int) patched.size(); ++p)
        if (patched[(size_t) p])
            ports.push_back (p);
    return ports;
}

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
    const auto& v = record.values;
    module.sequencerSteps = captureSequencerSteps (record);
    module.stepCount = roundedValue (v[1]);
    module.stepDirection = record.kind == kind::euclidean ? 0 : roundedValue (v[2]);
    if (record.kind == kind::stepSequencer)
        for (int k = 0; k < maxSequencerSteps; ++k)
            if (v[(size_t) (k < 8 ? 13 + k : 39 + k)] > 0.5f)
                module.stepGateMask |= 1u << k;
}

void setWavetableOscillatorSettings (RuntimeModule& module, const ModuleRecord& record,
                                     const PatchedInputs& patched, double sampleRate)
{
    module.patchedInputMask = maskOfPatchedInputs (patched);
    if (module.wavetable != nullptr)
        wavetableOscillatorPrepare (module.wavetableOscillator, *module.wavetable, sampleRate,
                                    record.values.data(), isPatched (patched, 0) || isPatched (patched, 2));
}

/** A voice's own xorshift start: the module id and voice index mixed, never 0. */
uint32_t noiseSeed (const RuntimeModule& module)
{
    const auto seed = 0x12345678u ^ (uint32_t) module.moduleId ^ ((uint32_t) module.voiceIndex * 0x9E3779B9u);
    return seed != 0 ? seed : 0x12345678u;
}

void setUpNoise (NoiseState& noise, const RuntimeModule& module, double sampleRate)
{
    noise.generator = noiseSeed (module);
    noise.pink.prepare (sampleRate);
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
            module.midiChannel = roundedValue (v[1]);
            module.midiKeyPriority = roundedValue (v[3]);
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
            for (int channel = 0; channel < record.extraInputs + 2; ++channel)
                module.mixerChannelLayouts.push_back (mixerControlLayout (record.kind, channel, 2));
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
            module.cvMixerInputCount = record.extraInputs + 2;
            break;
        case kind::slew:
            module.slewSpecs = &getModuleDescriptor (record)->parameters;
            break;
        case kind::quantizer:
            module.scaleMask = scaleNoteMask (roundedValue (v[1]), noteSwitchMask (v, 6));
            break;
        case kind::midiRange:
        case kind::randomNotes:
            module.scaleMask = scaleMaskFromControls (v.data(), record.kind == kind::midiRange ? 0 : 1);
            break;
        case kind::host:
            if (record.hostedPlugin != nullptr && !record.bypassed)
                module.hostCvAssignments = record.hostCvAssignments;
            for (int n = 0; n < 8; ++n)
                if (isPatched (patched, 6 + n) &&
                    ((hostCvInputMask (record.hostCvAssignments) >> n) & 1u) != 0)
                    module.hostCvMask |= 1 << n;
            break;
        case kind::wavetableOscillator:
            setWavetableOscillatorSettings (module, record, patched, sampleRate);
            break;
        case kind::passiveMixer:
            module.patchedInputs = patchedInputsFrom (patched, 0);
            break;
        case kind::parametricEq:
            module.patchedInputs = patchedInputsFrom (patched, 2);
            for (int band = 0; band < 4; ++band)
                if (isPatched (patched, 3 + 3 * band))
                    module.gainCvBands |= 1 << band;
            break;
        case kind::tilt:
        case kind::motion:
            module.motionOutputCount = record.kind == kind::tilt ? 3 : 6;
            if (!record.bypassed && v[0] == 0.0f)
                graph.motionSensorsWanted = true;
            break;
        case kind::cvShaper:
            if (!record.bypassed)
            {
                module.cvShaperBipolar = v[0] >= 0.5f;
                module.cvShaperIsLinear = roundedValue (v[1]) == 0;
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
    // ADSR: attack, decay and release curves from value 4; DAHD: attack and decay curves from value 3.
    const int first = module.kind == kind::adsr ? 4 : 3;
    const int count = module.kind == kind::adsr ? 3 : 2;
    const auto* old = previous != nullptr && previous->kind == module.kind ? previous->envelopeCurves.get()
                                                                           : nullptr;

    bool unchanged = old != nullptr;
    for (int c = 0; c < count && unchanged; ++c)
        unchanged = (*old)[(size_t) c].curvature == clampCurvature (module.values[(size_t) (first + c)]);
    if (unchanged)
    {
        module.envelopeCurves = previous->envelopeCurves;
        return;
    }

    auto curves = old != nullptr ? std::make_shared<fennick::EnvelopeCurveSet> (*old)
                                 : std::make_shared<fennick::EnvelopeCurveSet>();
    for (int c = 0; c < count; ++c)
        fennick::envelopeCurveSetShape ((*curves)[(size_t) c], module.values[(size_t) (first + c)]);
    module.envelopeCurves = std::move (curves);
}

void setUpProcessingState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // Every state's ADSR core runs at the engine rate, whatever the kind.
    adsrPrepare (state.adsr, sampleRate);
    switch (module.kind)
    {
        case kind::adsr:
            adsrSetParameters (state.adsr, module.values[0], module.values[1], module.values[2],
                               module.values[3]);
            break;
        case kind::ahd:
            dahdPrepare (state.dahd, std::max (1.0, sampleRate));
            break;
        case kind::granularFx:
            if (! module.bypassed)
                state.granularFx =
                    std::make_unique<GranularFx> (sampleRate, module.moduleId, module.voiceIndex);
            break;
        case kind::granularOscillator:
            if (! module.bypassed && ! module.sampleMissing)
                state.granularOscillator =
                    std::make_unique<GranularOscillator> (sampleRate, module.moduleId, module.voiceIndex);
            break;
        case kind::host:
            if (module.hostedPlugin != nullptr)
            {
                state.hostAudio = std::make_unique<HostedPluginAudio> (module.hostBufferSize);
                state.hostedPlugin = module.hostedPlugin;
                state.hostedPlugin->acquireForRuntime();
            }
            break;
        case kind::filter:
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
                tapeEchoInit (*state.tapeEcho, sampleRate,
                              (uint64_t) module.voiceIndex + (uint64_t) module.moduleId * 31u + 0x54415045u);
            }
            break;
        case kind::feedbackDelay:
        {
            // Only its cables into L and R give the delay something to remember.
            const bool left = ! module.inputs[0].cables.empty();
            const bool right = ! module.inputs[1].cables.empty();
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
            if (isEffectEdition)
                state.fadeRamps[0].setCurrentAndTargetValue (module.values[2]);
            break;
        default:
            break;
    }
}
} // namespace nodewharf
