/*
 * Turns the snapshots the engine publishes into smoothed levels and envelope marker positions, one
 * tick at a time. A tick fills the back buffer, decides whether the data still counts as live,
 * smooths the back buffer against the front one, which holds the previous tick, and then swaps
 * them. That order matters, because smoothing relies on the liveness and the tick time set just
 * before it. Marker glides live outside the buffers, in a map by module id.
 */
#include "canvas/display/DisplayUpdate.h"

#include "catalogue/Kind.h"

#include <cmath>

namespace nodewharf
{
namespace
{
/** Display data counts as live this long after the last fresh publication. */
constexpr double liveHoldMs = 250.0;
/** Render quality 0 runs the full tick at most this often. */
constexpr double lowQualitySpacingMs = 1000.0 / 15.0 - 4.0;
/** Time constants of the peak decay and of the rising and falling smoothed levels. */
constexpr double decayMs = 180.0, riseMs = 18.0, fallMs = 100.0;
/** A forward jump of the ADSR marker larger than this glides instead of jumping. */
constexpr float glideThreshold = 0.08f;
// Both the marker's place while the envelope sustains and the corner at which a long glide is
// split in two.
constexpr float sustainPoint = 0.5f;
constexpr float activeLevel = 0.0001f;

namespace transportFlag
{
constexpr size_t followsHost = 0;
constexpr size_t playing = 1;
} // namespace transportFlag

/** The ADSR marker's place on its four-segment graph, -1 outside the stages. */
float envelopeMarkerTarget (const ModuleDisplaySnapshot& s)
{
    const float p = juce::jlimit (0.0f, 1.0f, s.progress);
    switch (s.state)
    {
        // Each moving stage covers a quarter of the graph, the last one a half: state 2 at
        // progress 0.5 gives 0.375, state 4 gives 0.75.
        case 1:
            return 0.25f * p;
        case 2:
            return 0.25f + 0.25f * p;
        case 3:
            return sustainPoint;
        case 4:
            return sustainPoint + 0.5f * p;
        default:
            return -1.0f;
    }
}

const ModuleRecord* findModule (const std::vector<ModuleRecord>& modules, int32_t id)
{
    for (const auto& m : modules)
        if (m.id == id)
            return &m;
    return nullptr;
}

bool isOutputMeterKind (Kind k)
{
    return k == kind::output || k == kind::sidechainInput || k == kind::multiOut;
}
} // namespace

const ModuleDisplaySnapshot& findModuleDisplayBlock (const DisplaySnapshotBuffer& buffer,
                                                     const ModuleRecord& module)
{
    // Id 0 marks an unused slot and must not match. A slot with the right id but another instance
    // token gives the empty snapshot, so a module never shows the levels of a predecessor with its
    // id.
    if (module.id != 0)
        for (size_t k = 0; k < buffer.moduleIds.size(); ++k)
            if (buffer.moduleIds[k] == module.id)
                return buffer.slots[k].instanceToken == module.instanceToken ? buffer.slots[k]
                                                                             : emptyModuleDisplaySnapshot();
    return emptyModuleDisplaySnapshot();
}

float smoothTowards (float value, float target, float rise, float fall)
{
    // The factors are the share of the old distance that remains: going from 0 to 1 with a rise of
    // 0.4 gives 0.6. A factor of 1 stays put, 0 jumps to the target.
    return target + (value - target) * (target > value ? rise : fall);
}

bool levelChanged (float a, float b)
{
    // Differences between two values that are both 0.001 or less do not count, so the end of a
    // long decay causes no more changes.
    return a != b && std::max (a, b) > 0.001f;
}

bool isLevelActive (const ModuleDisplaySnapshot& slot)
{
    return slot.moduleId != 0
           && (slot.peakLeft > activeLevel || slot.peakRight > activeLevel || slot.peakAux > activeLevel);
}

DisplayUpdate::DisplayUpdate (Clock c)
    : clock (std::move (c))
    , lastTickTime (clock())
{
}

void DisplayUpdate::setRenderQuality (int quality)
{
    renderQuality = juce::jlimit (0, 2, quality);
    // Puts the last full tick far in the past, so the spacing of quality 0 does not hold back the
    // next one.
    lastFullTickTime = -1.0e9;
}

float DisplayUpdate::envelopeMarker (int32_t moduleId) const
{
    const auto found = envelopeTweens.find (moduleId);
    // A negative target means that there is no marker, whatever value the tween still has.
    return found != envelopeTweens.end() && found->second.target >= 0.0f ? found->second.value : -1.0f;
}

DisplayUpdate::Tick DisplayUpdate::tick (const EngineDisplayExchange& exchange,
                                         const std::vector<ModuleRecord>& modules)
{
    Tick result;
    const double now = clock();
    // A tick less than about 62.7 ms after the last full one leaves before touching any state, so
    // the next full tick's `dt` spans the whole gap.
    if (renderQuality == 0 && now - lastFullTickTime < lowQualitySpacingMs)
        return result;
    lastFullTickTime = now;
    result.ran = true;

    const double t = clock();
    const double dt = t - lastTickTime;
    lastTickTime = t;

    // Comes before the liveness test, which compares `t` with the time a fresh read sets here.
    takeIn (exchange, t, result);

    result.wasLive = displayLive;
    result.wasTransportRunning = transportRunning;
    displayLive =
        exchange.blockRendered.load (std::memory_order_relaxed) && t - lastFreshDisplayTime < liveHoldMs;
    // A transport that does not follow the host always counts as running.
    transportRunning =
        exchange.transportFlags[transportFlag::playing].load (std::memory_order_relaxed) != 0
        || exchange.transportFlags[transportFlag::followsHost].load (std::memory_order_relaxed) == 0;
    result.live = displayLive;
    result.transportRunning = transportRunning;

    // Without live data the markers disappear, and none can later glide on from an outdated
    // position.
    if (! displayLive)
        envelopeTweens.clear();

    const double rate = exchange.sampleRate.load (std::memory_order_relaxed);
    result.rateChanged = ! (rate == lastSampleRate);
    lastSampleRate = rate;
    compensation = copyCompensationStatus (exchange);

    smoothLevels (exchange, modules, dt, result.fresh, result);

    bool metersActive = false;
    // Reads the front buffer before the swap, so these are the previous tick's levels: the tick in
    // which a decay falls below the threshold still counts as active.
    for (const auto& slot : front().slots)
        metersActive = metersActive || isLevelActive (slot);
    result.displayActive = displayLive || metersActive;

    frontIndex = 1 - frontIndex;

    // The tick in which liveness ends or the transport changes is not idle, so that last change
    // can still be shown.
    result.idle = ! displayLive && ! result.wasLive && ! metersActive && ! result.rateChanged
                  && transportRunning == result.wasTransportRunning;
    return result;
}

void DisplayUpdate::takeIn (const EngineDisplayExchange& exchange, double t, Tick& result)
{
    auto& back = buffers[(size_t) (1 - frontIndex)];
    const auto published = exchange.frameSequence.load (std::memory_order_acquire);
    int32_t sequence = lastDisplaySequence;
    // `sequence` starts as the last one taken in; only a read that leaves a different number is
    // fresh and restarts the live hold.
    if (published != lastDisplaySequence
        && readDisplaySnapshots (exchange, lastGoodBank, sequence, back.slots))
    {
        result.fresh = sequence != lastDisplaySequence;
        if (result.fresh)
        {
            lastFreshDisplayTime = t;
            lastDisplaySequence = sequence;
        }
        return;
    }
    // Unchanged or torn: the faces keep showing the last good data.
    for (size_t k = 0; k < back.slots.size(); ++k)
    {
        // The copy is needed even without new data: the back buffer still holds values smoothed in
        // place two ticks ago, while smoothing expects the published ones. For an unused slot the
        // cleared id is enough, as smoothing skips it.
        if (lastGoodBank[k].moduleId == 0)
            back.slots[k].moduleId = 0;
        else
            back.slots[k] = lastGoodBank[k];
    }
}

void DisplayUpdate::smoothLevels (const EngineDisplayExchange& exchange,
                                  const std::vector<ModuleRecord>& modules, double dt, bool fresh,
                                  Tick& result)
{
    // The share of a level left after `dt`, about 0.37 once `dt` equals the time constant.
    // Deriving it from `dt` keeps the speed independent of the tick rate, and a clock that steps
    // back gives 1, no change.
    const auto factor = [dt] (double ms) { return (float) std::exp (-std::max (dt, 0.0) / ms); };
    const float decay = factor (decayMs), fast = factor (riseMs), slow = factor (fallMs);
    const float outputGain = exchange.outputGain.load (std::memory_order_relaxed);
    const double t = lastTickTime;
    auto& back = buffers[(size_t) (1 - frontIndex)];

    for (size_t k = 0; k < back.slots.size(); ++k)
    {
        back.moduleIds[k] = 0;
        auto& slot = back.slots[k];
        if (slot.moduleId == 0)
            continue;
        const auto* module = findModule (modules, slot.moduleId);
        // The snapshot may belong to a module since deleted or replaced; clearing its id keeps it
        // out of lookups and out of the next tick's activity test.
        if (module == nullptr || module->instanceToken != slot.instanceToken)
        {
            slot.moduleId = 0;
            continue;
        }
        back.moduleIds[k] = slot.moduleId;

        if (module->kind == kind::adsr && displayLive && ! module->bypassed && ! module->minimized
            && easeEnvelope (*module, slot, fresh, t))
            result.envelopeChanged.push_back (module->id);

        // These kinds take their levels from the output meters, copied before the smoothing below
        // reads them.
        if (isOutputMeterKind (module->kind))
        {
            slot.peakLeft = slot.outputMeters[0];
            slot.peakRight = slot.outputMeters[1];
            slot.rmsLeft = slot.outputMeters[2];
            slot.rmsRight = slot.outputMeters[3];
        }
        // Zero once the data is no longer live, so the RMS levels ease down to silence instead of
        // freezing.
        const float g = ! displayLive ? 0.0f : (module->kind == kind::output ? outputGain : 1.0f);
        const auto& prev = findModuleDisplayBlock (front(), *module);
        // Rises at once and falls slowly: with gain 1, a peak of 0.8 has decayed to about 0.29
        // after 180 ms, so a fresh 0.5 replaces it and a fresh 0.2 does not. Data already seen
        // counts as 0, or an old peak would hold the meter up.
        const auto peak = [&] (float previous, float current)
        { return std::max (decay * previous, fresh ? g * current : 0.0f); };
        slot.peakLeft = peak (prev.peakLeft, slot.peakLeft);
        slot.peakRight = peak (prev.peakRight, slot.peakRight);
        slot.peakAux = std::max (decay * prev.peakAux, displayLive && fresh ? slot.peakAux : 0.0f);
        slot.rmsLeft = smoothTowards (prev.rmsLeft, g * slot.rmsLeft, fast, slow);
        slot.rmsRight = smoothTowards (prev.rmsRight, g * slot.rmsRight, fast, slow);
        if (module->kind == kind::multiOut)
            for (size_t b = 0; b < slot.busPeaks.size(); ++b)
            {
                slot.busPeaks[b] = peak (prev.busPeaks[b], slot.busPeaks[b]);
                slot.busLevels[b] = smoothTowards (prev.busLevels[b], slot.busLevels[b], fast, slow);
            }
    }
}

bool DisplayUpdate::easeEnvelope (const ModuleRecord& module, const ModuleDisplaySnapshot& snapshot,
                                  bool fresh, double t)
{
    auto& tween = envelopeTweens[module.id];
    const float before = tween.target >= 0.0f ? tween.value : -1.0f;

    if (fresh)
    {
        // Brings a running glide up to now first, so a new one starts from where the marker really
        // is.
        advanceTween (tween, t);
        const float position = envelopeMarkerTarget (snapshot);
        if (! std::isfinite (position) || position < 0.0f)
        {
            tween = {};
        }
        else
        {
            const float a = std::min (position, 1.0f);
            const float release = module.values[3];
            // The least end for a glide's second leg, a little past the sustain point: 0.55 for a
            // release value up to 1, 0.5125 for a value of 4.
            const float minTail = sustainPoint + 0.5f * std::min (0.1f, 0.1f / std::max (release, 0.001f));
            const float k = std::max (minTail, a);
            // With no marker before, there is nothing to glide from, so it appears in place.
            if (tween.target < 0.0f)
            {
                tween.value = a;
                tween.state = PhaseTween::idle;
            }
            else if (tween.state != PhaseTween::idle)
            {
                // A step backwards, as when the envelope starts again, ends the glide and jumps.
                // Otherwise the glide keeps running and only its end moves.
                if (a < tween.target)
                {
                    tween.value = a;
                    tween.state = PhaseTween::idle;
                }
                else if (tween.state == PhaseTween::firstOfTwo)
                    tween.secondTarget = std::max (a, tween.secondTarget);
                else if (tween.state == PhaseTween::secondOfTwo)
                    tween.to = k;
                else
                    tween.to = a;
            }
            else if (a > tween.target + glideThreshold)
            {
                tween.from = tween.value;
                tween.startMs = t;
                // A glide across the sustain point stops there on the way, so the marker follows
                // the corner: from 0.3 to 0.7 it runs to 0.5 first, then to 0.7.
                if (tween.value < sustainPoint && a > sustainPoint)
                {
                    tween.to = sustainPoint;
                    tween.secondTarget = k;
                    tween.state = PhaseTween::firstOfTwo;
                }
                else
                {
                    tween.to = a;
                    tween.state = PhaseTween::single;
                }
            }
            else
            {
                tween.value = a;
            }
            // Holds the published position even while the drawn value lags behind, so the next
            // jump is measured between publications.
            tween.target = a;
        }
    }
    else
    {
        advanceTween (tween, t);
    }
    // With -1 standing for no marker, appearing and disappearing count as changes too.
    const float after = tween.target >= 0.0f ? tween.value : -1.0f;
    return after != before;
}
} // namespace nodewharf
