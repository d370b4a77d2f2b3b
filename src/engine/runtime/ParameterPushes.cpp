/*
 * Converts a record's parameter values into the settings and coefficients that rendering reads.
 * `updateForSampleRate` and `setTempo` write into the record itself, while `pushEnvelopeSettings`
 * writes through the processing state, which copies of the record share. All three read `values`,
 * so their results go stale when those change, for example during a snapshot morph. A new tempo
 * concerns two of them: `setTempo` works out the synced rate, and `updateForSampleRate` uses `bpm`
 * for the tap echo time alone.
 */
#include "catalogue/ModuleCatalogue.h"
#include "catalogue/entries/KindIndexes.h"
#include "dsp/ClockRatios.h"
#include "dsp/DecibelGain.h"
#include "dsp/Rounding.h"
#include "engine/graph/EngineRoutines.h"
#include "engine/runtime/ModuleRuntime.h"
#include "engine/runtime/RuntimeModule.h"

#include <algorithm>
#include <cmath>

namespace nodewharf
{
namespace
{
// A value of exactly 0.5 reads as off, and so does NaN.
bool isOn (float value) noexcept
{
    return value > 0.5f;
}

const std::vector<ParameterSpec>& slewParameters (const RuntimeModule& module)
{
    // The record's own specs come first, then the catalogue's slew entry, then the catalogue's
    // first entry, so that there is a reference to return. The last may have a different number of
    // parameters, so a caller has to check `size()` before indexing.
    if (module.slewSpecs != nullptr)
        return *module.slewSpecs;
    if (const auto* descriptor = findModuleDescriptor (kind::slew))
        return descriptor->parameters;
    return getModuleCatalogue().front().parameters;
}

void setSpringSettings (RuntimeModule& module)
{
    using namespace springReverbModule;
    const auto& v = module.values;
    const auto springLength = v[length];
    auto& s = module.springSettings;
    s = {};
    // The first entry limits the length itself to 8..40, the second limits only its result, and
    // the third takes the length as it is. A length of 56 gives 40 / 28 x 2.844697 = 4.064, then
    // 0.2 x 1 + 0.5 = 0.7, then 2.0.
    s[0] = std::clamp (springLength, 8.0f, 40.0f) / 28.0f * 2.844697f;
    s[1] = std::clamp (0.2f * std::log2 (springLength / 28.0f) + 0.5f, 0.0f, 1.0f);
    s[2] = springLength / 28.0f;
    s[3] = v[springs];
    s[4] = v[dispersion];
    s[5] = v[damping];
    s[6] = 0.12f;
    s[7] = 0.7f;
    s[8] = v[mix];
    s[9] = 1.0f;
}

void setTapEchoSettings (RuntimeModule& module, double bpm)
{
    using namespace tapEchoModule;
    const auto& v = module.values;
    auto& t = module.tapEchoSettings;
    t.time = tapEchoTimeSeconds (v, bpm, 0.0f);
    t.tail = v[tail];
    t.tone = v[tone];
    t.mix = v[mix];
    t.taps = roundedValue (v[length]);
    t.pingPong = isOn (v[routing]);
    t.pendulum = isOn (v[repeat]);
    // Every tap is copied, whatever `taps` holds.
    for (int i = 0; i < tapCount; ++i)
    {
        t.tapLevels[(size_t) i] = v[(size_t) tapParam (i)];
        t.tapPanInverted[(size_t) i] = isOn (v[(size_t) panFlipParam (i)]);
    }
}
} // namespace

void RuntimeModule::updateForSampleRate (double fs, double bpm) noexcept
{
    const auto& v = values;

    // A factor per sample: `fs` of them multiplied together give exp (-7 x friction), so the decay
    // over a second is the same at every sample rate. Friction 0 gives exactly 1, no decay.
    if (kind == kind::bouncePad)
        bounceDecay = std::exp (-7.0 * (double) v[bouncePadModule::friction] / fs);

    if (motionOutputCount != 0)
    {
        static_assert ((int) motionModule::smoothing == tiltModule::smoothing);
        // `n` is the smoothing time in samples, from milliseconds: 10 ms at 48 kHz is 480, which
        // gives a coefficient of about 0.00208. A time of 0 would divide by zero, so it takes 1
        // instead, which means no smoothing.
        const auto n = (double) v[tiltModule::smoothing] * fs * 0.001;
        motionSmoothing = n > 0.0 ? (float) (1.0 - std::exp (-1.0 / n)) : 1.0f;
    }

    if (kind == kind::patternBuilder)
    {
        // The rate becomes an advance per sample, and the glide, in seconds, a whole number of
        // samples: 0.1 s at 48 kHz is 4800.
        patternStep = (double) v[patternBuilderModule::rate] / fs;
        patternGlideLength = std::llrint ((double) v[patternBuilderModule::glide] * fs);
    }

    if (kind == kind::complexOscillator)
        complexOscSettings = ComplexOscillator::settingsFromModule (v.data());
    else if (kind == kind::slew)
    {
        const auto& specs = slewParameters (*this);
        for (size_t i = 0; i < slewPositions.size() && i < specs.size(); ++i)
            slewPositions[i] = specs[i].convertTo0to1 (v[i]);
    }

    if (kind == kind::random)
    {
        using namespace randomModule;
        // The initialiser is positional, so its order must match the fields of `RandomSettings`;
        // the same holds for the other braced settings below.
        randomSettings = { v[rate], v[glide], v[amount], v[offset], roundedValue (v[motion]),
                           roundedValue (v[loop]), v[mutation], roundedValue (v[seed]) };
    }
    else if (isAudioOutputKind (kind) || kind == kind::audioInput || kind == kind::sidechainInput)
    {
        // The outputs' level and the inputs' gain come first.
        static_assert ((int) multiOutModule::level == outputModule::level
                       && (int) audioInputModule::gain == outputModule::level
                       && (int) sidechainInputModule::gain == outputModule::level);
        outputGain = gainAboveFloor (v[outputModule::level]);
    }

    // The level of the output-level group of effects, in dB.
    static_assert ((int) phaserModule::level == waveshaperModule::level
                   && (int) resonatorModule::level == waveshaperModule::level
                   && (int) flangerModule::level == waveshaperModule::level);
    // The tap echo reads its own index because no assertion above ties its level to the group's.
    if (kind == kind::tapEcho)
        outputGain = gainAboveFloor (v[tapEchoModule::level]);
    else if (kind == kind::waveshaper || kind == kind::phaser || kind == kind::resonator ||
             kind == kind::flanger)
        outputGain = gainAboveFloor (v[waveshaperModule::level]);

    switch (kind)
    {
        case kind::springReverb:
            setSpringSettings (*this);
            break;
        case kind::tapEcho:
            setTapEchoSettings (*this, bpm);
            break;
        case kind::waveshaper:
        {
            using namespace waveshaperModule;
            waveshaperSettings = { v[drive], v[fold], v[tone], v[mix], isOn (v[asymmetric]), true };
            break;
        }
        case kind::resonator:
        {
            using namespace resonatorModule;
            resonatorSettings = { roundedValue (v[material]), v[size], v[density], v[brightness], v[mix],
                                  true, isOn (v[transient]), isOn (v[chorus]) };
            break;
        }
        case kind::phaser:
        {
            using namespace phaserModule;
            phaserSettings = { v[rate], v[depth], v[feedback], v[mix], roundedValue (v[stages]), true };
            break;
        }
        default:
            break;
    }
}

void RuntimeModule::setTempo (double bpm) noexcept
{
    tempo = bpm;

    // A negative index means the kind has no sync switch; the tempo is stored all the same.
    const auto i = syncControlIndex (kind);
    if (i < 0)
        return;

    // The slot is keyed on its parameter, not on the tempo, so a tempo change alone would go
    // unnoticed. NaN equals nothing, which makes the next comparison fail.
    memo[0].key = std::numeric_limits<float>::quiet_NaN();
    const auto division = values[(size_t) i + 1];
    const auto index = kind == kind::advancedLfo ? clockRatioIndex (division, 0.0f, false)
                                                 : roundHalfEvenInRange (division, 0, clockRatioCount - 1);
    // `syncRatio` counts beats per cycle: at 120 bpm a ratio of 0.5 gives 120 / (60 x 0.5) = 4 Hz.
    syncRatio = clockRatioForIndex (std::clamp (index, 0, clockRatioCount - 1));
    // Every clocked kind keeps its free rate first.
    syncedRate = isOn (values[(size_t) i]) ? bpm / (60.0 * syncRatio) : (double) values[0];
}

void RuntimeModule::pushEnvelopeSettings() noexcept
{
    if (processingState == nullptr)
        return;
    auto& state = *processingState;
    const auto& v = values;
    if (kind == kind::adsr)
    {
        using namespace adsrModule;
        adsrSetParameters (state.adsr, v[attack], v[decay], v[sustain], v[release]);
    }
    else if (kind == kind::ahd)
    {
        using namespace dahdModule;
        dahdSetTimes (state.dahd, v[attack], v[hold], v[decay], v[delay]);
    }
}
} // namespace nodewharf
