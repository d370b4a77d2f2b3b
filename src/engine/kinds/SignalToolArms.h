#pragma once

#include "catalogue/entries/SignalToolIndexes.h"
#include "dsp/Rounding.h"
#include "dsp/SignalMath.h"
#include "engine/render/ModuleContext.h"

namespace nodewharf
{
/** Signal math (kind 77): A combined with B, or with Constant B while B is open. */
forcedinline void renderSignalMath (ModuleContext& c) noexcept
{
    using namespace signalMathModule;
    auto& module = c.module;
    const auto& v = module.values;
    const auto first = c.readStereoInput (a);
    const bool bPatched = c.isInputPatched (b);
    auto second = bPatched ? c.readStereoInput (b) : monoCableSample (v[constant]);

    // A pair takes the attenuator as it is, so a note keeps its exact value; the ramp runs on regardless.
    const auto smoothed = c.smoothedParameter (attenuator);
    if (bPatched)
        second = second.scaled (first.stereo || second.stereo ? v[attenuator] : smoothed);

    auto result =
        module.bypassed ? first : signalMathTick (first, second, roundHalfEvenInRange (v[operation], 0, 5));
    result.left = finiteOrZero (result.left);
    writeOutputValue (module, out, result);

    if (module.displayRequested)
    {
        c.state.render.displayScalars[aReadout] = first.left;
        c.state.render.displayScalars[bReadout] = second.left;
    }
}

/** Rectifier (kind 78): IN shaped by the mode; 0 while IN is open. */
forcedinline void renderRectifier (ModuleContext& c) noexcept
{
    using namespace rectifierModule;
    auto& module = c.module;
    if (! c.isInputPatched (input))
    {
        c.finishSingleValue (0.0f);
        return;
    }
    const auto in = c.readStereoInput (input);
    auto result = module.bypassed ? in : rectifierTick (in, roundHalfEvenInRange (module.values[mode], 0, 5));
    result.left = finiteOrZero (result.left);
    writeOutputValue (module, out, result);
    c.setDisplayValue (inputShown, in.left);
}
} // namespace nodewharf
