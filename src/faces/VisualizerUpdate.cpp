/*
 * Advances a VisualizerState by one timer step and reports whether the display has something new
 * to draw. Each step reads the settings, restarts the history if the patched inputs changed, feeds
 * the analysers from the engine's rings, moves the phase and last writes a spectrogram column from
 * the levels just analysed. Hold stops everything after the check of the inputs.
 */
#include "faces/VisualizerUpdate.h"

#include "faces/VisualizerSettings.h"

#include <cmath>

namespace nodewharf
{
namespace
{
// The step limit keeps the animation from leaping after a pause: 5 seconds without an update count
// as 0.1. At 32 ms or more per column, the 192 columns span at least 6.1 seconds.
constexpr double longestStepSeconds = 0.1, columnIntervalMs = 32.0;
constexpr float spectrogramCurve = 1.7f;

/** Ring `input` of the slot whose ring `input` the module feeds. Each ring is looked up on its own: the
    engine gives a source only to the rings of patched inputs, so a group's first ring may carry none. */
const ScopeBuffer* findVisualizerRing (const EngineDisplayExchange& exchange, const ModuleRecord& module,
                                       int input)
{
    if (module.id <= 0)
        return nullptr;
    for (int s = 0; s < EngineDisplayExchange::slotCount; ++s)
    {
        const auto& ring = exchange.scopeInputs[s][(size_t) input];
        if (ring.sourceModuleId.load() == module.id && ring.sourceToken.load() == module.instanceToken)
            return &ring;
    }
    return nullptr;
}

/** One column of the spectrogram at its write position: each band the sum of the inputs' colours weighted by
    their level, low bands at the bottom. */
void writeSpectrogramColumn (VisualizerState& state, int mask, const VisualizerSettings& settings)
{
    constexpr int w = VisualizerState::spectrogramWidth, h = VisualizerState::spectrogramHeight;
    if (! state.spectrogram.isValid())
        state.spectrogram = juce::Image (juce::Image::RGB, w, h, true);
    for (int b = 0; b < spectrumBandCount; ++b)
    {
        float rgb[3] {};
        for (int i = 0; i < VisualizerState::inputs; ++i)
        {
            if (((mask >> i) & 1) == 0)
                continue;
            const float level = settings.gain * state.analysers[(size_t) i].displayLevels[(size_t) b];
            // The curve darkens quiet bands more than loud ones: height 0.5 weighs 0.31, height 1
            // stays 1.
            const float weight = std::pow (visualizerLevelHeight (level), spectrogramCurve);
            const auto colour = getVisualizerInputColour (i, settings.palette);
            rgb[0] += weight * colour.getFloatRed();
            rgb[1] += weight * colour.getFloatGreen();
            rgb[2] += weight * colour.getFloatBlue();
        }
        // Row 0 is the top of the image, so the band is flipped. Several loud inputs can add up to
        // more than 1 per channel, hence the limits.
        state.spectrogram.setPixelAt (state.spectrogramColumn, h - 1 - b,
                                      juce::Colour::fromFloatRGBA (std::min (rgb[0], 1.0f),
                                                                   std::min (rgb[1], 1.0f),
                                                                   std::min (rgb[2], 1.0f), 1.0f));
    }
    // Moving on after the write leaves the index on the oldest column, which
    // paintVisualizerSpectrogram relies on.
    state.spectrogramColumn = (state.spectrogramColumn + 1) % w;
}
} // namespace

void restartVisualizerHistory (VisualizerState& state)
{
    // The image is dropped and made anew, in black, with the next column. The Terrain frames stay
    // in place, but a count of 0 keeps them from being read. The phase is left alone, so motion
    // runs on.
    state.spectrogram = {};
    state.historyCount = 0;
    state.historyWrite = 0;
    state.spectrogramColumn = 0;
    state.lastColumnMs = -1.0;
}

bool updateVisualizerState (VisualizerState& state, const EngineDisplayExchange& exchange,
                            const ModuleRecord& module, int patchedMask, double nowMs, bool live)
{
    // The first call has no earlier time and steps by 0, as does a clock that runs backwards.
    const double dt = state.lastUpdateMs < 0.0
                          ? 0.0
                          : juce::jlimit (0.0, longestStepSeconds, (nowMs - state.lastUpdateMs) * 0.001);
    // The time is noted before the return for hold, so the held period is not added to the phase
    // on release.
    state.lastUpdateMs = nowMs;
    const auto settings = readVisualizerSettings (module);
    state.hold = settings.hold;
    const int mask = patchedMask & 0x3f;
    bool changed = false;
    // This comes before the hold test, so changing the patched inputs clears the history even
    // while held.
    if (mask != state.updateMask)
    {
        state.updateMask = mask;
        restartVisualizerHistory (state);
        changed = true;
    }
    if (state.hold)
        return changed;

    if (live)
    {
        // The comparison depends on the order of the modes: those from Spectrum on are analysed,
        // the four before it are not.
        if (settings.mode >= visualizerMode::spectrum)
        {
            ++state.analysisCounter;
            changed = true;
            const double rate = exchange.sampleRate.load (std::memory_order_relaxed);
            for (int i = 0; i < VisualizerState::inputs; ++i)
            {
                const auto* ring =
                    ((mask >> i) & 1) != 0 ? findVisualizerRing (exchange, module, i) : nullptr;
                if (ring == nullptr)
                    continue;
                auto& analyser = state.analysers[(size_t) i];
                const auto stream = analyser.lastSourceTag;
                analyser.update (exchange, module.id, rate, nowMs, true, ring, module.instanceToken);
                // A changed tag means another source, whose data must not join the old history. A
                // tag of 0 before the update is a first connection and restarts nothing.
                if (stream != 0 && analyser.lastSourceTag != stream)
                    restartVisualizerHistory (state);
            }
        }
        // Bypass stops the phase and the spectrogram columns, while the analysers above keep
        // following the input.
        if (! module.bypassed)
        {
            const double before = state.phase;
            state.phase += settings.motion * dt;
            changed = changed || state.phase != before;
        }
    }

    if (settings.mode == visualizerMode::spectrogram && live && ! module.bypassed
        && nowMs - state.lastColumnMs >= columnIntervalMs)
    {
        // Taking the current time rather than adding 32 ms means a late timer writes one column,
        // with no burst to catch up.
        state.lastColumnMs = nowMs;
        writeSpectrogramColumn (state, mask, settings);
        changed = true;
    }
    return changed;
}
} // namespace nodewharf
