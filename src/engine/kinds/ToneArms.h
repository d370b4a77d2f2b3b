#pragma once

#include "catalogue/entries/EffectIndexes.h"
#include "catalogue/entries/ReverbIndexes.h"
#include "catalogue/entries/ToneIndexes.h"
#include "engine/kinds/FilterArms.h"

#include <algorithm>
#include <cmath>

// The equalisers, the limiter, Bass Mono and the cassette: the filter family's tone and dynamics arms, on the
// filters' shared helpers.

namespace nodewharf
{
/** 10-band graphic EQ (kind 92): the band gains and Qs come with the block pushes. */
forcedinline void renderGraphicEq (ModuleContext& c) noexcept
{
    using namespace graphicEqModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* eq = c.state.filters.graphicEq.get();
    writeStereoFrame (module, module.bypassed || eq == nullptr ? StereoFrame { inL, inR }
                                                               : graphicEqTick (*eq, inL, inR));
    pushSpectrum (c, inL, inR);
    trackLeftPeak (module);
}

/** Limiter (kind 96): the look-ahead limiter, its output late by its latency, which the latency plan
    realigns; the face shows the input peaks and the gain reduction. */
forcedinline void renderLimiter (ModuleContext& c) noexcept
{
    using namespace limiterModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* limiter = c.state.filters.limiter.get();
    if (module.bypassed || limiter == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    writeStereoFrame (module, limiterTick (*limiter, inL, inR));
    if (! module.displayRequested)
        return;
    trackLeftPeak (module);
    auto& shown = c.state.filters.limiterDisplay;
    shown.inputPeak = std::max (shown.inputPeak, limiterInputPeak (*limiter));
    shown.reduction = std::max (shown.reduction, limiterGainReduction (*limiter));
    if (++shown.analysisSamples < std::max (1, (int) std::lround (limiter->sampleRate / 24.0)))
        return;
    auto& render = c.state.render;
    const auto at = (size_t) render.historyPosition;
    render.historyA[at] = shown.inputPeak;
    render.historyB[at] = shown.reduction;
    render.historyPosition = (render.historyPosition + 1) % (int32_t) render.historyA.size();
    auto& recent = shown.recentReductions;
    recent[(size_t) shown.recentPosition] = shown.reduction;
    shown.recentPosition = (shown.recentPosition + 1) % (int32_t) recent.size();
    render.reductionWord = *std::max_element (recent.begin(), recent.end());
    shown.inputPeak = shown.reduction = 0.0f;
    shown.analysisSamples = 0;
}

/** Audio thread, block start: the limiter takes its settings; a face that was hidden starts its histories
    and reduction meter again. */
inline void prepareLimiterBlock (RuntimeModule& module, BlockRenderPass& pass) noexcept
{
    pushLimiterSettings (module);
    if (module.voiceIndex != 0 || ! module.displayWasRequested || module.displayRequested)
        return;
    restartHiddenLevelHistories (module, pass);
    for (int v = 0; v < module.voiceCount; ++v)
        if (auto* voice = pass.graph->entries[(size_t) (module.firstRecordIndex + v)].processingState.get())
        {
            voice->filters.limiterDisplay = {};
            voice->render.reductionWord = 0.0f;
        }
}

/** Bass Mono (kind 98, "imager"): the side signal loses what lies below the cutoff; mono passes untouched. */
forcedinline void renderBassMono (ModuleContext& c) noexcept
{
    using namespace imagerModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* state = c.state.filters.bassMono.get();
    writeStereoFrame (module, module.bypassed || state == nullptr ? StereoFrame { inL, inR }
                                                                  : bassMonoTick (*state, inL, inR));
}

/** 4-band parametric EQ (kind 99): block-pushed bands, each value moved by its CV input while patched. */
forcedinline void renderParametricEq (ModuleContext& c) noexcept
{
    using namespace parametricEqModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* eq = c.state.filters.parametricEq.get();
    if (module.bypassed || eq == nullptr)
        writeStereoFrame (module, { inL, inR });
    else
    {
        ParametricEqCvs cvs {};
        for (const auto port : module.patchedInputs)
            cvs[(size_t) (port - firstBandCv)] = c.readInput (port, 0.0f);
        writeStereoFrame (module, parametricEqTick (*eq, inL, inR, cvs, module.filters.parametricEqCvMask));
        if (c.publishes)
            for (int n = 0; n < parametricEqCvCount; ++n)
                c.setDisplayValue (firstBandCv + n, parametricEqBandValue (*eq, n));
    }
    pushSpectrum (c, inL, inR);
    trackLeftPeak (module);
}

/** Brevo (kind 100): a tilt around the cutoff by two shelves; TILT and CUTOFF move it while patched. */
forcedinline void renderBrevo (ModuleContext& c) noexcept
{
    using namespace brevoModule;
    auto& module = c.module;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* brevo = c.state.filters.brevo.get();
    if (module.bypassed || brevo == nullptr)
        writeStereoFrame (module, { inL, inR });
    else
    {
        writeStereoFrame (module, brevoTick (*brevo, inL, inR, c.readInput (brevoModule::tiltCv, 0.0f),
                                             c.readInput (brevoModule::cutoffCv, 0.0f)));
        c.setDisplayValue (tiltShown, brevoDisplayTilt (*brevo));
        c.setDisplayValue (cutoffShown, brevoDisplayCutoff (*brevo));
    }
    pushSpectrum (c, inL, inR);
    trackLeftPeak (module);
}

/** Cassette (kind 105): a wobbling tape delay with saturation, hiss and the tape's tone. */
forcedinline void renderCassette (ModuleContext& c) noexcept
{
    using namespace cassetteModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto inL = c.readInput (left, 0.0f);
    const auto inR = c.readInput (right, inL);
    auto* cassette = c.state.filters.cassette.get();
    if (module.bypassed || cassette == nullptr)
    {
        writeStereoFrame (module, { inL, inR });
        return;
    }

    CassetteSettings settings;
    settings.tape = cassetteTapeType (v[tape]);
    settings.wobble = std::clamp (v[wobble] + c.readInput (wobbleCv, 0.0f), 0.0f, 1.0f);
    settings.drive = std::clamp (v[drive] + c.readInput (driveCv, 0.0f), 0.0f, 1.0f);
    settings.noise = std::clamp (v[noise] + c.readInput (noiseCv, 0.0f), 0.0f, 1.0f);
    settings.mix = std::clamp (v[mix] + c.readInput (mixCv, 0.0f), 0.0f, 1.0f);
    const auto rate = c.readInput (rateCv, 0.0f);
    settings.wobbleRate =
        rate != 0.0f ? (float) cassetteRatio (module.memo[0], v[wobbleRate], rate) : v[wobbleRate];
    writeStereoFrame (module, cassetteTick (*cassette, inL, inR, settings));
    c.setDisplayValue (wobbleShown, settings.wobble);
    c.setDisplayValue (mixShown, settings.mix);
    c.setDisplayValue (noiseShown, settings.noise);
    c.setDisplayValue (driveShown, settings.drive);
    c.setDisplayValue (rateShown, settings.wobbleRate);
    if (! module.displayRequested)
        return;
    c.state.render.displayPosition = cassetteReelPosition (*cassette);
    trackLeftPeak (module);
}
} // namespace nodewharf
