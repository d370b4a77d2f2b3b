#include "catalogue/ModuleCatalogue.h"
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
bool isOn (float value) noexcept
{
    return value > 0.5f;
}

const std::vector<ParameterSpec>& slewParameters (const RuntimeModule& module)
{
    if (module.slewSpecs != nullptr)
        return *module.slewSpecs;
    if (const auto* descriptor = findModuleDescriptor (kind::slew))
        return descriptor->parameters;
    return getModuleCatalogue().front().parameters;
}

void setSpringSettings (RuntimeModule& module)
{
    const auto& v = module.values;
    const auto length = v[1];
    auto& s = module.springSettings;
    s = {};
    s[0] = std::clamp (length, 8.0f, 40.0f) / 28.0f * 2.844697f;
    s[1] = std::clamp (0.2f * std::log2 (length / 28.0f) + 0.5f, 0.0f, 1.0f);
    s[2] = length / 28.0f;
    s[3] = v[0];
    s[4] = v[2];
    s[5] = v[3];
    s[6] = 0.12f;
    s[7] = 0.7f;
    s[8] = v[4];
    s[9] = 1.0f;
}

void setTapEchoSettings (RuntimeModule& module, double bpm)
{
    const auto& v = module.values;
    auto& t = module.tapEchoSettings;
    t.time = tapEchoTimeSeconds (v, bpm, 0.0f);
    t.tail = v[1];
    t.tone = v[2];
    t.mix = v[3];
    t.taps = roundedValue (v[4]);
    t.pingPong = isOn (v[5]);
    t.pendulum = isOn (v[6]);
    for (size_t i = 0; i < 16; ++i)
    {
        t.tapLevels[i] = v[8 + i];
        t.tapPanInverted[i] = isOn (v[26 + i]);
    }
}
} // namespace

void RuntimeModule::updateForSampleRate (double fs, double bpm) noexcept
{
    const auto& v = values;

    if (kind == kind::bouncePad)
        bounceDecay = std::exp (-7.0 * (double) v[0] / fs);

    if (motionOutputCount != 0)
    {
        const auto n = (double) v[2] * fs * 0.001;
        motionSmoothing = n > 0.0 ? (float) (1.0 - std::exp (-1.0 / n)) : 1.0f;
    }

    if (kind == kind::patternBuilder)
    {
        patternStep = (double) v[0] / fs;
        patternGlideLength = std::llrint ((double) v[23] * fs);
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
        randomSettings = { v[0], v[1], v[2], v[3], roundedValue (v[4]), roundedValue (v[5]),
                           v[6], roundedValue (v[7]) };
    else if (isAudioOutputKind (kind) || kind == kind::audioInput || kind == kind::sidechainInput)
        outputGain = gainAboveFloor (v[0]);

    if (kind == kind::tapEcho)
        outputGain = gainAboveFloor (v[7]);
    else if (kind == kind::waveshaper || kind == kind::phaser || kind == kind::resonator ||
             kind == kind::flanger)
        outputGain = gainAboveFloor (v[5]);

    switch (kind)
    {
        case kind::springReverb:
            setSpringSettings (*this);
            break;
        case kind::tapEcho:
            setTapEchoSettings (*this, bpm);
            break;
        case kind::waveshaper:
            waveshaperSettings = { v[0], v[1], v[2], v[3], isOn (v[4]), true };
            break;
        case kind::resonator:
            resonatorSettings = { roundedValue (v[4]), v[0], v[1], v[2], v[3], true, isOn (v[6]), isOn (v[7]) };
            break;
        case kind::phaser:
            phaserSettings = { v[0], v[1], v[2], v[3], roundedValue (v[4]), true };
            break;
        default:
            break;
    }
}

void RuntimeModule::setTempo (double bpm) noexcept
{
    tempo = bpm;

    const auto i = syncControlIndex (kind);
    if (i < 0)
        return;

    memo[0].key = std::numeric_limits<float>::quiet_NaN();
    const auto division = values[(size_t) i + 1];
    const auto index = kind == kind::advancedLfo ? clockRatioIndex (division, 0.0f, false)
                                                 : roundHalfEvenInRange (division, 0, clockRatioCount - 1);
    syncRatio = clockRatioForIndex (std::clamp (index, 0, clockRatioCount - 1));
    syncedRate = isOn (values[(size_t) i]) ? bpm / (60.0 * syncRatio) : (double) values[0];
}

void RuntimeModule::pushEnvelopeSettings() noexcept
{
    if (processingState == nullptr)
        return;
    auto& state = *processingState;
    const auto& v = values;
    if (kind == kind::adsr)
        adsrSetParameters (state.adsr, v[0], v[1], v[2], v[3]);
    else if (kind == kind::ahd)
        dahdSetTimes (state.dahd, v[0], v[1], v[2], v[5]);
}
} // namespace nodewharf
