/*
 * Prepares what the controller modules' render code reads, at three moments. Compile-step
 * functions raise flags on the program and fill new processing states, rate functions turn knob
 * values into per-sample factors in the record, and block functions pick up new gestures and
 * readings. A bypassed bounce pad gets no state object, so its block function has to cope with a
 * null pointer.
 */
#include "engine/kinds/ControllerKinds.h"

#include "catalogue/entries/ControllerIndexes.h"
#include "catalogue/entries/PadsMotionIndexes.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/runtime/ModuleRuntime.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// Serves motion as well as tilt: both keep the source at the same index, which applyMotionSettings
// asserts.
bool readsDevice (const RuntimeModule& module) noexcept
{
    return module.values[tiltModule::source] != (float) motionSource::manual;
}
} // namespace

void applyMidiOutSettings (RuntimeModule&, const KindSetup& setup)
{
    if (! setup.record.bypassed)
        setup.graph.hasMidiOutput = true;
}

void applyMotionSettings (RuntimeModule& module, const KindSetup& setup)
{
    static_assert ((int) motionModule::source == tiltModule::source);
    const auto& record = setup.record;
    module.controllers.motionOutputCount =
        record.kind == kind::tilt ? tiltModule::outputCount : motionModule::outputCount;
    if (! record.bypassed && record.values[tiltModule::source] == 0.0f)
        setup.graph.motionSensorsWanted = true;
}

void setUpPadsState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    state.controllers.padRing = std::make_unique<PadEventRing> (module.padCount);
    padPulsesPrepare (state.controllers.padPulses, sampleRate, module.padCount);
}

void setUpBouncePadState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    state.controllers.bouncePad = std::make_unique<BouncePadState>();
    bouncePadPrepare (state.controllers.bouncePad->puck, sampleRate);
}

void setUpMotionState (GraphEngine::Runtime& state, const RuntimeModule& module, double)
{
    auto& values = state.controllers.motionValues;
    values = {};
    if (readsDevice (module))
        return;
    // A manual source starts on its targets, so a new state doesn't have to glide there from 0.
    const auto targets = readMotionSensorOutputs (module.kind, module.values.data(), MotionReadings {});
    std::copy (targets.begin(), targets.end(), values.begin());
}

void updateBouncePadForSampleRate (RuntimeModule& module, double fs, double) noexcept
{
    // Over one second the factors multiply to exp(-7 * friction): friction 0 takes nothing away,
    // friction 1 leaves about 0.0009.
    module.controllers.bounceDecay = std::exp (-7.0 * (double) module.values[bouncePadModule::friction] / fs);
}

void updateMotionForSampleRate (RuntimeModule& module, double fs, double) noexcept
{
    static_assert ((int) motionModule::smoothing == tiltModule::smoothing);
    // The smoothing time in samples: 10 ms at 48000 Hz gives n = 480 and a coefficient of about
    // 0.00208. A time of 0 must not reach the division, so it gets 1.
    const auto n = (double) module.values[tiltModule::smoothing] * fs * 0.001;
    module.controllers.motionSmoothing = n > 0.0 ? (float) (1.0 - std::exp (-1.0 / n)) : 1.0f;
}

void prepareBouncePadBlock (RuntimeModule& module) noexcept
{
    auto* pad =
        module.processingState != nullptr ? module.processingState->controllers.bouncePad.get() : nullptr;
    BouncePadGesture::Record gesture;
    if (pad != nullptr && pad->gesture.tryTake (gesture))
        pad->puck.applyGesture (gesture.x, gesture.y, gesture.velocityX, gesture.velocityY, gesture.held);
}

void prepareMotionBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    auto& fields = module.controllers;
    // While inactive the record keeps its old targets, so they are current only when this flag is
    // set.
    fields.motionActive = ! module.bypassed && (! readsDevice (module) || pass.state.sensorsLive);
    if (fields.motionActive)
        fields.motionTargets =
            readMotionSensorOutputs (module.kind, module.values.data(), pass.state.sensorValues);
}
} // namespace nodewharf
