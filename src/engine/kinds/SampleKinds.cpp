/*
 * Runs what the sample player and the two granular modules need around their per-sample rendering:
 * making grain state, taking face requests, resets and display output. Set-up stores the granular
 * objects in a voice's state, and the renderers treat a null one as bypass or silence. At block
 * start, play and seek requests are left in the sample player for its tick. For the display,
 * grainPartDue paces the grain part, a GrainFrame gathers what to show, and writeGrainPart copies
 * it into the slot.
 */
#include "engine/kinds/SampleKinds.h"

#include "engine/kinds/SampleArms.h"

#include "catalogue/entries/DelayIndexes.h"
#include "dsp/KindConversions.h"
#include "engine/runtime/ModuleRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nodewharf
{
namespace
{
/** What one publication of the grain part holds. */
struct GrainFrame
{
    /** Grains playing, and the first `count` of them as the face draws them. */
    int source = 0;
    int count = 0;
    std::array<GrainInfo, GrainPart::maximumGrains> infos {};
    /** The granular effect's level bins, when they changed. */
    bool peaksChanged = false;
    std::array<float, 128> peaks {};
};

/** Frames per second of the grain displays at a render quality. */
int renderQualityFrameRate (int quality) noexcept
{
    // Any value other than 0 and 2 gets the middle rate, so an unknown quality still gives a
    // usable divisor for the period in grainPartDue.
    return quality == 0 ? 15 : quality == 2 ? 45 : 30;
}

/** The grain part's countdown runs down by the block; true when the part is published this block, at once
    with `restart` set when the slot starts showing this module's grains. */
bool grainPartDue (SlotPublisher& p, bool& restart) noexcept
{
    auto& slot = p.slot;
    auto& pass = p.pass;
    slot.grainCountdown -= pass.blockLength;
    restart = pass.firstCopyBlock || ! p.sameModule || slot.grainModuleId != p.first.moduleId;
    if (! restart && slot.grainCountdown > 0)
        return false;
    // The period is half a display frame: at 48000 Hz and 30 frames per second, 48000 / 60 = 800
    // samples. The lower bound of 1 keeps the countdown positive at very low sample rates.
    const auto period = std::max (
        1, (int) std::lround (pass.sampleRate / (2.0 * renderQualityFrameRate (pass.state.renderQuality))));
    // An overrun is taken off the next period to hold the average rate: with period 800 and a
    // countdown of -100, the next wait is 700. When a block is longer than the period, the bound
    // of 1 drops the remaining debt and the next block is due again. A restart begins a full
    // period.
    slot.grainCountdown = restart ? period : std::max (1, period + slot.grainCountdown);
    return true;
}

/** Writes `frame` into the slot's grain part unless nothing changed and no grains play or played. */
void writeGrainPart (SlotPublisher& p, const GrainFrame& frame, bool restart, bool oscillator) noexcept
{
    auto& slot = p.slot;
    // The slot's own grainSource is tested too, so the first empty frame after playing grains is
    // still written and clears them from the face; further empty frames are skipped.
    if (! restart && ! frame.peaksChanged && frame.source == 0 && slot.grainSource == 0)
        return;

    slot.beginGrainWrite();
    slot.grainModuleId = p.first.moduleId;
    slot.grainInstanceToken = p.first.instanceToken;
    slot.grainSource = frame.source;
    slot.grainCount = frame.count;
    // Entries from `count` upward keep their old contents, so a reader must stop at grainCount.
    for (int n = 0; n < frame.count; ++n)
    {
        const auto& info = frame.infos[(size_t) n];
        slot.grains[n][0] = info.start;
        slot.grains[n][1] = info.current;
        slot.grains[n][2] = info.end;
        slot.grains[n][3] = info.pan;
        slot.grains[n][4] = info.envelope;
    }
    if (oscillator)
        slot.grainLevel = 0.0f;
    // Levels are stored as integers from 0 to 32767, so 0.5 becomes 16384. Without a change the
    // earlier bins and their version stay, and a reader can tell from peaksVersion whether to
    // fetch them again.
    if (frame.peaksChanged)
    {
        for (size_t j = 0; j < frame.peaks.size(); ++j)
            slot.peaks[j] = (int32_t) std::lround (std::clamp (frame.peaks[j], 0.0f, 1.0f) * 32767.0f);
        slot.grainLevel = 1.0f;
        slot.peaksVersion = slot.grainSequence.load (std::memory_order_relaxed) + 1;
    }
    slot.endGrainWrite();
}
} // namespace

void setUpGranularOscillatorState (GraphEngine::Runtime& state, const RuntimeModule& module,
                                   double sampleRate)
{
    // A module that has no sample chosen still gets its oscillator and plays sine grains; only a
    // sample marked missing leaves the pointer null, which the renderer answers with zeros.
    if (! module.bypassed && ! module.sampleMissing)
        state.samples.granularOscillator =
            std::make_unique<GranularOscillator> (sampleRate, module.moduleId, module.voiceIndex);
}

void setUpGranularFxState (GraphEngine::Runtime& state, const RuntimeModule& module, double sampleRate)
{
    // While bypassed the pointer stays null and no buffer is allocated; the renderer then passes
    // its input through.
    if (! module.bypassed)
        state.samples.granularFx =
            std::make_unique<GranularFx> (sampleRate, module.moduleId, module.voiceIndex);
}

void prepareSamplePlayerBlock (RuntimeModule& module, const BlockRenderPass& pass) noexcept
{
    auto* state = module.processingState.get();
    // A request that arrives while the player has no work is dropped here and not kept for later.
    if (state == nullptr || ! samplePlayerSounds (module))
        return;
    // Both the id and the instance token must match, so an event meant for another instance under
    // the same id is ignored.
    const auto addressed = [&module] (const ControlEvent& e)
    { return e.moduleId == module.moduleId && e.instanceToken == module.instanceToken; };
    auto& player = state->samples.samplePlayer;
    // 1 asks for play and -1 for stop. Without an addressed event the field is left alone, so a
    // request still waiting there is not wiped.
    if (addressed (pass.playEvent))
        player.pendingPlay = pass.playEvent.value != 0 ? 1 : -1;
    // The event's bytes are copied unchanged; an assignment would convert the number instead of
    // keeping its bit pattern.
    if (addressed (pass.seekEvent))
        std::memcpy (&player.pendingSeek, &pass.seekEvent.value, sizeof (player.pendingSeek));
}

void resetGranularFx (GraphEngine::Runtime& state) noexcept
{
    if (auto* fx = state.samples.granularFx.get())
    {
        fx->clock.countdown = 0.0;
        // The largest 64-bit value stands for "no frame yet": it differs from any real
        // samplesWritten, so publishGranularFxSlot works out the bins at its next due pass.
        fx->peaksFrames = ~0ull;
    }
}

void silenceSamplePlayer (GraphEngine::Runtime& state) noexcept
{
    state.samples.samplePlayer.playing = false;
}

void silenceGranularOscillator (GraphEngine::Runtime& state) noexcept
{
    if (auto* oscillator = state.samples.granularOscillator.get())
    {
        // The publisher sums grainCount over the voices, so clearing it also takes this voice's
        // grains off the face.
        oscillator->grainCount = 0;
        oscillator->sourceKinds = 0;
    }
}

void publishSamplePlayerSlot (SlotPublisher& p) noexcept
{
    // Having work is tested first because the renderer returns early without it and leaves
    // `playing` as it was; a bypassed player therefore shows 0.
    if (p.facePublished())
        p.slot.statusValue = samplePlayerSounds (p.first) && p.state->samples.samplePlayer.playing ? 1 : 0;
    publishStandardValues (p);
}

void publishGranularOscillatorSlot (SlotPublisher& p) noexcept
{
    const auto& first = p.first;
    auto& slot = p.slot;
    bool restart = false;
    if (first.grainDisplay && grainPartDue (p, restart))
    {
        GrainFrame frame;
        const auto points = displayPointCount (p.pass.state.renderQuality);
        // The total counts every playing grain, including those beyond the number drawn, and
        // voices without an oscillator add nothing.
        for (int v = 0; v < first.voiceCount; ++v)
            if (const auto* voice = p.voice (v).processingState.get())
                if (voice->samples.granularOscillator != nullptr)
                    frame.source += voice->samples.granularOscillator->grainCount;
        // With two voices holding 3 and 1 grains and room for 3 points, the order is voice 0 grain
        // 0, voice 1 grain 0, voice 0 grain 1. This way a busy voice can't crowd out the others.
        // The point count must not exceed GrainPart::maximumGrains, the size of `infos`.
        const auto wanted = std::min (frame.source, points);
        // The first grain of each voice, then the second of each, and so on.
        for (int g = 0; frame.count < wanted && g < maxLiveGrains; ++g)
            for (int v = 0; v < first.voiceCount && frame.count < wanted; ++v)
            {
                const auto* voice = p.voice (v).processingState.get();
                const auto* oscillator = voice != nullptr ? voice->samples.granularOscillator.get() : nullptr;
                if (oscillator != nullptr && g < oscillator->grainCount)
                    frame.infos[(size_t) frame.count++] = oscillator->grainInfo (g);
            }
        writeGrainPart (p, frame, restart, true);
    }
    // The slot's grainSource is read, not the local frame, because in blocks where the grain part
    // isn't due the last published count still holds.
    if (first.displayRequested)
        slot.statusValue =
            first.grainDisplay ? (slot.grainSource > 0 ? 1 : 0) : (first.sampleData != nullptr ? 1 : 0);
    publishStandardValues (p);
}

void publishGranularFxSlot (SlotPublisher& p) noexcept
{
    const auto& first = p.first;
    bool restart = false;
    if (first.grainDisplay && grainPartDue (p, restart))
    {
        GrainFrame frame;
        // Only the first voice is shown. If it has no effect, the empty frame still goes to
        // writeGrainPart, which clears grains shown before.
        auto* fxState = p.voice (0).processingState.get();
        if (fxState != nullptr && fxState->samples.granularFx != nullptr)
        {
            auto& fx = *fxState->samples.granularFx;
            using namespace granularFxModule;
            // The window is built from the values the renderer last showed, so it includes the CV
            // inputs and not just the knobs.
            const auto& shown = fxState->render.displayValues;
            const auto window =
                granularFxDisplayWindow (shown[lookbackShown], shown[sizeShown], shown[tuneShown],
                                         first.values[scatter] * 250.0f, shown[freezeShown] > 0.5f);
            // Working out the bins is skipped while the buffer has taken no new samples and the
            // window is the same; both are remembered in `fx` for the next comparison.
            if (restart || fx.peaksFrames != fx.samplesWritten || fx.peaksWindow != window.window)
            {
                fx.peaksFrames = fx.samplesWritten;
                fx.peaksWindow = window.window;
                frame.peaks = fx.levelBins (window.window);
                frame.peaksChanged = true;
            }
            frame.source = fx.grainCount;
            frame.count = std::min (frame.source, displayPointCount (p.pass.state.renderQuality));
            for (int n = 0; n < frame.count; ++n)
                frame.infos[(size_t) n] = fx.grainInfo (n);
            p.slot.grainWindow[0] = window.lookback;
            p.slot.grainWindow[1] = window.span;
            p.slot.grainWindow[2] = window.window;
            p.slot.grainExtra = window.frozen ? 1u : 0u;
        }
        writeGrainPart (p, frame, restart, false);
    }
    publishDisplayScalars (p);
    publishStandardWords (p);
}
} // namespace nodewharf
