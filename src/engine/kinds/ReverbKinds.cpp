/*
 * Builds the reverbs' processing states, hands them their settings at block start, and serves the
 * spring reverb's display. The room and the hall are given their values at every block. The spring
 * tank takes its settings only when marked: the rate set-up stores them and makes the recorded
 * dispersion negative, and the next block start with a tank pushes them and overwrites the mark.
 * Block functions do nothing while a module is bypassed or has no kernel state.
 */
#include "engine/kinds/ReverbKinds.h"

#include "catalogue/entries/ReverbIndexes.h"
#include "engine/render/BlockRenderPass.h"
#include "engine/runtime/ModuleRuntime.h"

#include <cmath>

namespace nodewharf
{
void setUpDiffuserState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    auto& diffuser = state.reverbs.diffuser;
    diffuser = std::make_unique<DiffuserState>();
    diffuserPrepare (*diffuser, sampleRate);
}

void setUpSpringReverbState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    using namespace springReverbModule;
    const auto& v = module.values;
    auto& tank = state.reverbs.springTank;
    tank = std::make_unique<SpringReverbState>();
    springReverbPrepare (*tank, sampleRate);
    springReverbSetParameters (*tank, springReverbSettingsFromParameters (v.data()));
    springReverbSetHighChirps (*tank, true);
    // Started last, once the rate, the settings and the high chirps are in place.
    springReverbStartDesign (*tank);
    auto& output = state.reverbs.springOutput;
    output = std::make_unique<SpringReverbOutput>();
    output->prepare (sampleRate, v[noise], v[noiseEnvelope] > 0.5f);
    // The face lights the spring a click excited.
    state.render.displayPeakCount = maxSprings;
}

void setUpRoomReverbState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    using namespace roomReverbModule;
    const auto& v = module.values;
    auto& room = state.reverbs.roomReverb;
    room = std::make_unique<RoomReverbState>();
    // The five room values go by position and must keep the same order as in
    // prepareRoomReverbBlock; the mix is separate.
    roomReverbPrepare (*room, sampleRate, { v[size], v[shape], v[height], v[decay], v[damping] }, v[mix]);
}

void setUpHallReverbState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    if (module.bypassed)
        return;
    auto& hall = state.reverbs.hallReverb;
    hall = std::make_unique<HallReverbState>();
    hallReverbInit (*hall, sampleRate, hallReverbSettingsFromParameters (module.values.data()));
}

void updateSpringReverbForSampleRate (RuntimeModule& module, double, double) noexcept
{
    module.reverbs.springSettings = springReverbSettingsFromParameters (module.values.data());
    // Working dispersion lies between 0 and 1, so -1 cannot be mistaken for a real value. Damping
    // needs no mark, as both are rewritten together.
    module.reverbs.springDispersion = -1.0f;
}

void prepareSpringReverbBlock (RuntimeModule& module, BlockRenderPass& pass) noexcept
{
    auto* state = module.processingState.get();
    // Leaving here keeps a pending mark, so the settings are still pushed once a tank exists.
    if (module.bypassed || state == nullptr || state->reverbs.springTank == nullptr)
        return;
    auto& tank = *state->reverbs.springTank;
    auto& fields = module.reverbs;
    springReverbSetHighChirps (tank, true);
    if (fields.springDispersion < 0.0f)
    {
        springReverbSetParameters (tank, fields.springSettings);
        // Records what the tank now holds. The per-sample arm compares its cable-driven values
        // with these: a knob at 0.4 with 0.2 from the cable gives 0.6, which differs and is sent
        // to the tank.
        fields.springDispersion = fields.springSettings[springSetting::dispersion];
        fields.springDamping = fields.springSettings[springSetting::damping];
    }

    // A click from the face: bits 0 to 2 the spring, the rest the position along it in thousandths.
    const auto& click = pass.exciteEvent;
    // A module id of 0 means there is no click in this block.
    if (click.moduleId == 0 || ! matchesModule (click, module))
        return;
    // A value of 4002 is 500 * 8 + 2: spring 2, excited at 0.5 of its length.
    const auto spring = click.value & 7;
    // Springs count from 0, so with three in use a click on spring 3 is ignored.
    if (spring >= (int) std::lround (module.values[springReverbModule::springs]))
        return;
    springReverbExcite (tank, spring, (float) (click.value >> 3) / 1000.0f);
    state->render.displayPeaks[(size_t) spring] = 1.0f;
}

void prepareRoomReverbBlock (RuntimeModule& module) noexcept
{
    auto* state = module.processingState.get();
    if (module.bypassed || state == nullptr || state->reverbs.roomReverb == nullptr)
        return;
    using namespace roomReverbModule;
    const auto& v = module.values;
    // Sent at every block without a test for change, so moved values need no mark.
    roomReverbSetParameters (*state->reverbs.roomReverb,
                             { v[size], v[shape], v[height], v[decay], v[damping] }, v[mix]);
}

void prepareHallReverbBlock (RuntimeModule& module) noexcept
{
    auto* state = module.processingState.get();
    if (module.bypassed || state == nullptr || state->reverbs.hallReverb == nullptr)
        return;
    hallReverbSetParameters (*state->reverbs.hallReverb,
                             hallReverbSettingsFromParameters (module.values.data()));
}

void resetHallReverb (GraphEngine::Runtime& state) noexcept
{
    if (auto* hall = state.reverbs.hallReverb.get())
        hallReverbReset (*hall);
}
void publishSpringReverbSlot (SlotPublisher& p) noexcept
{
    // Must come first, since the loop below corrects the peaks that this call publishes.
    publishScalarSlot (p);
    if (! p.facePublished())
        return;
    // Below half a step of an 8-bit colour blend the spring looks still.
    constexpr float stillBelow = 1.0f / 512.0f;
    auto& peaks = p.state->render.displayPeaks;
    // Covers every possible spring, not just those in use, so a peak left on a spring since
    // removed is cleared too.
    for (int i = 0; i < maxSprings; ++i)
        if (p.slot.displayPeaks[i] < stillBelow)
        {
            p.slot.displayPeaks[i] = 0.0f;
            // The voice's own peak is cleared with the published one, so the faint remainder is
            // not carried on. A peak of 0.001 becomes 0, while 0.002 stays.
            peaks[(size_t) i] = 0.0f;
        }
}
} // namespace nodewharf
